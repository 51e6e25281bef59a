/*
 * Checks how a scene change is hidden behind a dark cover. A change is handed over as a function
 * that loads the next scene; it is called once the cover has faded in, and the cover then lifts
 * again whether or not a scene was loaded. The transitions object stays alive across the load, so
 * the tests go on asking it for its opacity in the new scene. Durations are measured in frames at
 * 60 per second, or by engine time for the boot's title.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/World.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/StartScene.h"
#include "game/services/GameSettings.h"
#include "support/TempAssets.h"

namespace {

using test::level::Scene;

bool Playing(test::FlowEngine& engine, const std::string& scene) {
    return engine.Engine().Scenes().ActiveSceneName() == scene;
}

// "First" holds the transitions (and the settings); "Second" is empty.
struct TwoScenes {
    TwoScenes() {
        assets.SetBuildList({"Boot", "LevelSelect", "First", "Second"});
        assets.WriteScene("LevelSelect", Scene({}));
        assets.WriteScene(
            "First",
            Scene({{{"name", "SceneTransitions"}, {"components", {{{"type", "SceneTransitions"}}}}},
                   {{"name", "GameSettings"}, {"components", {{{"type", "GameSettings"}}}}}}));
        assets.WriteScene("Second", Scene({}));
    }
    test::FlowAssets assets;
};

// Asks for "Second" through the transitions and counts the frames until it is there.
int FramesToSecond(test::FlowEngine& engine) {
    game::SceneTransitions::Change(
        [] { (void)engine::Engine::Get().Scenes().LoadScene("Second"); });
    int frames = 0;
    // The limit of 200 frames makes a change that never happens return a number far from the
    // expected one instead of looping for ever.
    while (!Playing(engine, "Second") && frames < 200) {
        engine.RunFrames(1);
        ++frames;
    }
    return frames;
}

TEST(SceneTransitionsTest, AChangeWaitsForTheFadeOutAndTheNewSceneFadesIn) {
    TwoScenes scenes;
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), scenes.assets.Dir());
    engine.Open("First");
    // Half a second at 60 frames per second, long enough for the opening scene's own fade to
    // finish before the change is measured.
    engine.RunFrames(30);
    game::SceneTransitions* transitions = game::SceneTransitions::instance();
    ASSERT_NE(transitions, nullptr);
    EXPECT_EQ(transitions->Opacity(), 0.0f) << "the first scene has faded in";

    bool secondAsked = false;
    game::SceneTransitions::Change(
        [] { (void)engine::Engine::Get().Scenes().LoadScene("Second"); });
    game::SceneTransitions::Change([&secondAsked] { secondAsked = true; });
    EXPECT_TRUE(transitions->Changing());
    // Nine frames are 9 / 60 = 0.15 s. The tolerance of 0.06 allows for about one frame of the
    // fade, since it moves by roughly 1/18 per frame.
    engine.RunFrames(9);
    EXPECT_NEAR(transitions->Opacity(), 0.5f, 0.06f) << "half way at 0.15 s";
    EXPECT_TRUE(Playing(engine, "First"));
    // Nineteen frames in all, about 0.32 s, take it just past the end of the fade-out, so Second
    // is active but still almost fully covered.
    engine.RunFrames(10);
    EXPECT_TRUE(Playing(engine, "Second"));
    EXPECT_FALSE(secondAsked) << "a scene ends once: the second change was dropped";
    EXPECT_GT(transitions->Opacity(), 0.9f) << "covered as it arrives";
    engine.RunSeconds(game::SceneTransitions::kFadeInSeconds + 0.02);
    EXPECT_EQ(transitions->Opacity(), 0.0f);
    EXPECT_FALSE(transitions->Changing());
}

TEST(SceneTransitionsTest, ReducedMotionMakesTheFadesQuickAndARefusedChangeLeavesNoDarkScreen) {
    TwoScenes scenes;
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), scenes.assets.Dir());
    engine.Open("First");
    engine.RunFrames(30);
    const int normal = FramesToSecond(engine);
    // Seconds times 60 gives the frames expected; 1.5 leaves room for one frame at either end.
    EXPECT_NEAR(normal, game::SceneTransitions::kFadeOutSeconds * 60, 1.5);

    engine.Open("First");
    engine.RunFrames(30);
    // Starts from the current values so that only this one setting changes.
    game::SettingsValues settings = game::GameSettings::Current();
    settings.reducedMotion = true;
    game::GameSettings::Change(settings);
    const int reduced = FramesToSecond(engine);
    EXPECT_NEAR(reduced, game::SceneTransitions::kReducedFadeSeconds * 60, 1.5);

    // A change that loads nothing (a scene that does not exist) brings the scene back up.
    engine.Open("First");
    engine.RunFrames(30);
    // The load's failure is ignored on purpose here: the transitions must notice for themselves
    // that First is still the scene.
    game::SceneTransitions::Change(
        [] { (void)engine::Engine::Get().Scenes().LoadScene("Nowhere"); });
    engine.RunFrames(30);
    EXPECT_TRUE(Playing(engine, "First"));
    EXPECT_EQ(game::SceneTransitions::instance()->Opacity(), 0.0f);
}

TEST(SceneTransitionsTest, TheBootsTitleStaysUpForItsMomentBeforeTheFirstLevel) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene(0));
    // Carries out the load at once, so that the start time is taken as the boot scene begins.
    engine.Engine().Scenes().ApplyPendingLoad();
    const double bootStart = engine::Time::Now();
    ASSERT_TRUE(engine.RunUntil([&] { return Playing(engine, "Level1"); }, 200));
    const double shown = engine::Time::Now() - bootStart;
    // The small margin absorbs rounding in the summed frame times; the upper bound below allows
    // about six frames more.
    EXPECT_GE(shown + 1e-6,
              game::StartScene::kTitleSeconds + game::SceneTransitions::kFadeOutSeconds);
    EXPECT_LT(shown,
              game::StartScene::kTitleSeconds + game::SceneTransitions::kFadeOutSeconds + 0.1);
}

}  // namespace
