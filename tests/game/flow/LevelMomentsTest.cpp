/*
 * Checks the moments played between the end of a level and the next scene: the celebration after a
 * goal and the splash after a fall, each followed by a fade. MomentAssets builds two levels and
 * puts the objects that last across scenes into Level5, so the tests start there. TimedLog stamps
 * each log line with game time, which lets the tests measure the delay from the goal or fall to
 * the load or advert. The last test uses the shipped game instead, because it needs a real
 * MovementManager.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenLabel.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/commands/MovementManager.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelMoments.h"
#include "game/flow/SceneTransitions.h"
#include "game/player/MyPlayerCharacter.h"
#include "support/TempAssets.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/animation/CharacterState.h"

namespace {

using test::level::Scene;

// What the boot keeps for the whole run, placed in the test's first level instead.
std::vector<nlohmann::json> BootKeepers() {
    // Level6 gets no copy of these, so what is checked after the change to it depends on them
    // outliving the scene they were loaded with.
    return {{{"name", "SceneTransitions"}, {"components", {{{"type", "SceneTransitions"}}}}},
            {{"name", "LevelMoments"},
             {"components",
              {{{"type", "LevelMoments"},
                {"goalSound", "audio/goal"},
                {"fallSound", "audio/fall"},
                {"goalEffect", "templates/effects/goal_burst"},
                {"fallEffect", "templates/effects/fall_splash"},
                {"cheerState", "data/states/cheer"}}}}},
            {{"name", "AdManager"},
             {"components", {{{"type", "AdManager"}, {"settings", "data/ads"}}}}}};
}

// Level5 and Level6 of a catalogue [5, 6]: a character on a floor beside the gate, a reset
// plane below and a camera; Level5 also holds the boot's keepers.
struct MomentAssets {
    MomentAssets() {
        assets.SetBuildList({"Boot", "LevelSelect", "Level5", "Level6"});
        assets.SetCatalogue({5, 6});
        assets.WriteScene("LevelSelect", Scene({}));
        for (const char* name : {"Level5", "Level6"}) {
            // The gate is six units from the character, so no goal is reached until a test asks
            // for one. The reset plane lies six units below the floor, out of reach while the
            // character stands on it.
            std::vector<nlohmann::json> objects = {test::level::Manager(),
                                                   test::level::Floor(),
                                                   test::level::Character("Player", {0, 0, 0}),
                                                   test::level::Gate({6, 0, 0}),
                                                   test::level::ResetPlane(-6),
                                                   test::level::Camera({0, 2, -20})};
            if (std::string(name) == "Level5")
                for (nlohmann::json& keeper : BootKeepers())
                    objects.push_back(keeper);
            assets.WriteScene(name, Scene(objects));
        }
    }
    test::FlowAssets assets;
};

// Every log line from now on, with the game time it was written at.
struct TimedLog {
    // The sink holds a pointer to this object, so a TimedLog must stay where it was created and
    // not be copied or moved. Lines logged before it existed are not in it, which the tests use to
    // tell a reload from the first load.
    TimedLog() {
        sink = engine::Log::AddSink([this](engine::LogChannel, std::string_view line) {
            lines.push_back({std::string(line), engine::Time::Now()});
        });
    }
    // Removes the sink before the list it writes to is destroyed; otherwise the next log line
    // would reach a dead object.
    ~TimedLog() { engine::Log::RemoveSink(sink); }
    // The time of the first line starting with `start`, or nothing.
    std::optional<double> TimeOf(const std::string& start) const {
        // Lines are kept in the order they were logged, so the first match is also the earliest.
        for (const auto& [line, time] : lines)
            if (line.starts_with(start))
                return time;
        return std::nullopt;
    }
    std::vector<std::pair<std::string, double>> lines;
    int sink = 0;
};

bool Playing(test::FlowEngine& engine, const std::string& scene) {
    return engine.Engine().Scenes().ActiveSceneName() == scene;
}

// A missing object or label gives "(none)", so a banner that was not shown fails the comparison
// with a readable text and no null access.
std::string LabelText(test::FlowEngine& engine, const std::string& path) {
    engine::Object* object = engine.World().FindPath(path);
    auto* label = object ? object->GetComponent<engine::ScreenLabel>() : nullptr;
    return label ? label->text : "(none)";
}

TEST(LevelMomentsTest, AGoalRecordsAtOnceThenCelebratesThenFadesIntoTheNextLevel) {
    MomentAssets moment;
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), moment.assets.Dir());
    engine.Open("Level5");
    engine.RunFrames(2);
    TimedLog log;
    // Taken before the call, so the delay measured below covers the whole celebration and fade.
    const double goalTime = engine::Time::Now();
    engine.Level()->Goal();

    // Saved, logged and recorded in the goal's own frame, in the order of old.
    EXPECT_EQ(engine.SavedGlobals()["LevelNumber"], 5);
    // No frame has run since Goal, so whatever is found here was done inside the call and does not
    // wait for the celebration to end.
    ASSERT_TRUE(log.TimeOf("CustomData: levelNumber = 5"));
    EXPECT_EQ(engine.AnalyticsEvents("levelCompleted").size(), 1u);
    // Then the celebration, with the level still on screen.
    auto& audio = *engine.Engine().GetSubsystem<engine::Audio>();
    ASSERT_FALSE(audio.Playbacks().empty());
    EXPECT_EQ(audio.Playbacks().back().clip, "audio/goal");
    EXPECT_EQ(LabelText(engine, "GoalBanner/Title"), "Level 5 complete");
    EXPECT_EQ(LabelText(engine, "GoalBanner/Remaining"), "1 level to go");
    EXPECT_NE(engine.World().Find("GoalBurst"), nullptr) << "sparks at the gate";
    EXPECT_NE(engine.World().Find("TapGuard"), nullptr);
    toolkit::CharacterAnimator* animator = engine.Level()->players[0]->Animator();
    ASSERT_NE(animator, nullptr);
    // The cheer is looked for on the last layer, whose index is one less than the number of
    // layers. The state is asserted first because the next line dereferences it.
    ASSERT_TRUE(animator->GetState(toolkit::CharacterAnimator::kLayerCount - 1));
    EXPECT_EQ(animator->GetState(toolkit::CharacterAnimator::kLayerCount - 1)->AssetPath(),
              "data/states/cheer");

    // The level has ended: nothing more is recorded or counted.
    engine.Level()->Goal();
    // A reload normally logs "ShowAd" on its way, so the absence of that line below shows that the
    // call was turned away.
    engine.Level()->ReloadScene();
    EXPECT_EQ(engine.AnalyticsEvents("levelCompleted").size(), 1u);
    EXPECT_FALSE(log.TimeOf("ShowAd"));

    ASSERT_TRUE(engine.RunUntil([&] { return Playing(engine, "Level6"); }, 240));
    std::optional<double> load = log.TimeOf("LoadLevel : 6");
    ASSERT_TRUE(load);
    const double fade = game::SceneTransitions::kFadeOutSeconds;
    // The load is due after the celebration and the fade-out together. The tolerance of 3 / 60 =
    // 0.05 seconds leaves room for waits that end on whole frames.
    EXPECT_NEAR(*load - goalTime, game::LevelMoments::kCelebrationSeconds + fade, 3.0 / 60.0);
    // The next level comes up out of the backdrop.
    game::SceneTransitions* transitions = game::SceneTransitions::instance();
    ASSERT_NE(transitions, nullptr);
    // Read just after the load, when the fade-in has barely begun and the backdrop still covers
    // nearly everything. Once the fade-in time and a small margin have passed, the opacity must be
    // exactly 0, not merely close to it.
    EXPECT_GT(transitions->Opacity(), 0.9f);
    engine.RunSeconds(game::SceneTransitions::kFadeInSeconds + 0.05);
    EXPECT_EQ(transitions->Opacity(), 0.0f);
}

TEST(LevelMomentsTest, TheLastCharactersFallShowsItsMomentThenCountsAdvertisesAndReloads) {
    MomentAssets moment;
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), moment.assets.Dir());
    engine.Open("Level5");
    engine.RunFrames(2);
    TimedLog log;
    engine::Object* player = engine.World().Find("Player");
    ASSERT_NE(player, nullptr);
    // Off the floor's end: the character drops onto the reset plane.
    player->GetTransform().SetPosition({40, 0, 0});
    // At x = 40 the character is ten units past the floor's end at x = 30, so it falls to the
    // plane at y = -6. The splash marks the start of the moment, and the time is taken as soon as
    // it is seen.
    ASSERT_TRUE(engine.RunUntil([&] { return engine.World().Find("FallSplash") != nullptr; }, 120));
    const double fell = engine::Time::Now();
    auto& audio = *engine.Engine().GetSubsystem<engine::Audio>();
    EXPECT_EQ(audio.Playbacks().back().clip, "audio/fall");
    EXPECT_EQ(engine.Number("RetryCount"), 0.0f) << "not counted before the moment has played";

    // The first load logged this line before the TimedLog was made, so finding it now means that
    // the reloaded level has started.
    ASSERT_TRUE(engine.RunUntil([&] { return log.TimeOf("Level Number = 5").has_value(); }, 120));
    std::optional<double> advert = log.TimeOf("ShowAd");
    ASSERT_TRUE(advert);
    // The advert waits for the fall's moment and the fade-out, so it does not cut the splash
    // short.
    EXPECT_NEAR(*advert - fell,
                game::LevelMoments::kFallSeconds + game::SceneTransitions::kFadeOutSeconds,
                3.0 / 60.0);
    EXPECT_EQ(engine.Number("RetryCount"), 1.0f);
    EXPECT_EQ(engine.World().Find("FallSplash"), nullptr) << "the moment went with its scene";
}

TEST(LevelMomentsTest, TheBannerSaysHowManyLevelsRemainAndTheEndOfTheGameOnce) {
    struct Case {
        int32_t remaining;
        bool firstTimeAllDone;
        const char* text;
    };
    // One level left takes the singular. With none left the flag decides: the first completion
    // gets its own text, and later ones name the total, here the 18 passed in.
    const Case cases[] = {{3, false, "3 levels to go"},
                          {1, false, "1 level to go"},
                          {0, true, "Every level complete!"},
                          {0, false, "All 18 levels complete"}};
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelMoments::RemainingText(c.remaining, 18, c.firstTimeAllDone), c.text);

    MomentAssets moment;
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), moment.assets.Dir());
    engine.Open("Level5");
    engine.RunFrames(1);
    // The catalogue is [5, 6], so this goal leaves one level to go and the goal in Level6 leaves
    // none, which brings up the text for the first full completion.
    engine.Level()->Goal();
    ASSERT_TRUE(engine.RunUntil([&] { return Playing(engine, "Level6"); }, 240));
    engine.RunFrames(30);
    engine.Level()->Goal();
    EXPECT_EQ(LabelText(engine, "GoalBanner/Remaining"), "Every level complete!");
    // The flag is saved with the profile, so that the first-time text can be kept to one showing.
    EXPECT_EQ(engine.SavedGlobals()["AllLevelsSaid"], true);
}

TEST(LevelMomentsTest, CommandsAfterTheGoalLeaveTheCheeringCharactersWhereTheyStand) {
    test::TempAssets data;
    // Without an assets folder the engine runs the shipped game, whose Level1 has the
    // MovementManager that the generated scenes lack.
    test::FlowEngine engine(data.Dir());
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene(0));
    engine.Engine().Scenes().ApplyPendingLoad();
    ASSERT_TRUE(engine.RunUntil([&] { return Playing(engine, "Level1"); }, 200));
    engine.RunFrames(2);
    auto* movement = engine.World().FindFirst<game::MovementManager>();
    ASSERT_NE(movement, nullptr);
    engine.Level()->Goal();
    // Measured after the goal, so that only movement caused by the command below would show up as
    // a difference.
    const glm::vec3 before = engine.Level()->players[0]->GetTransform().Position();
    // Sent as a control button would send it, straight to the manager. If the command still
    // reached the character, thirty frames of walking would move it far beyond the thousandth of a
    // unit allowed.
    movement->SetInputValue(game::ButtonInput::WalkLeft);
    engine.RunFrames(30);
    const glm::vec3 after = engine.Level()->players[0]->GetTransform().Position();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
}

}  // namespace
