// What the editor scene shows of a save's proof: the controls a finding names are ringed on the
// level as soon as the outcome comes, and the rings go with the next proof that finds nothing.

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Screen.h"
#include "engine/runtime/SceneManager.h"
#include "game/editor/EditorScreen.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelProver.h"
#include "game/support/GameTestEngine.h"
#include "support/TempAssets.h"

namespace {

// A proof whose outcome the test hands over when it likes.
class HeldProver : public game::LevelProver {
public:
    explicit HeldProver(std::optional<Outcome>* outcome) : outcome_(outcome) {}
    void Start(const Request&) override { running_ = true; }
    std::optional<Outcome> Poll() override {
        if (!running_ || !*outcome_)
            return std::nullopt;
        running_ = false;
        std::optional<Outcome> given = std::move(*outcome_);
        outcome_->reset();
        return given;
    }
    bool Running() const override { return running_; }
    std::optional<Outcome> Wait() override { return Poll(); }

private:
    std::optional<Outcome>* outcome_;
    bool running_ = false;
};

TEST(EditorViewTest, TheControlsAProofFindsFaultWithAreRingedUntilAProofFindsNone) {
    test::GameTestEngine engine;
    test::TempAssets folder;
    // A new level (no scene yet) with a solution beside it, so that saving starts a proof.
    folder.Write("Walk.solution.json",
                 R"([{"time": 0.6, "action": "press", "target": "Geometry/Arrow2"},
                     {"time": 4.7, "action": "release", "target": "Geometry/Arrow2"}])");
    game::EditorSession& session = game::EditorSession::Require();
    ASSERT_TRUE(session.Open(game::EditorSession::FileTarget(folder.Dir() + "/Walk.json")));
    std::optional<game::LevelProver::Outcome> outcome;
    session.SetProver(std::make_unique<HeldProver>(&outcome));
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene(game::EditorSession::kEditorScene));
    engine.RunFrames(3);
    auto ring = [&engine](const char* name) {
        return engine.World().FindPath(std::string("EditorOverlay/Problem ") + name);
    };

    // Each save runs a proof and then gets its outcome. The first comes with as many findings
    // (one) as there were proofs under way, and is shown all the same.
    struct Step {
        const char* what;
        bool proved;
        std::vector<game::LevelProver::Problem> problems;
        bool arrowRinged;
    };
    const Step steps[] = {
        {"one finding on the arrow",
         false,
         {{"tap 1 (Geometry/Arrow2 at 0.60 s) 0.3 s early: no goal", "Geometry/Arrow2"}},
         true},
        {"a finding without an object", false, {{"at 21:9 (2520x1080): no goal", ""}}, false},
        {"the same finding on the arrow again",
         false,
         {{"tap 1 (Geometry/Arrow2 at 0.60 s) 0.3 s early: no goal", "Geometry/Arrow2"}},
         true},
        {"a proof", true, {}, false},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(session.Save()) << step.what;
        engine.RunFrames(2);
        EXPECT_EQ(session.Check(), game::EditorSession::CheckState::Running) << step.what;
        outcome = game::LevelProver::Outcome{step.proved, step.problems, 4.6};
        engine.RunFrames(2);
        EXPECT_EQ(session.Check(), step.proved ? game::EditorSession::CheckState::Proved
                                               : game::EditorSession::CheckState::Failed)
            << step.what;
        EXPECT_EQ(ring("Arrow2") != nullptr, step.arrowRinged) << step.what;
    }
}

TEST(EditorViewTest, BackStillAsksToLeaveAfterEditsRebuildThePicture) {
    // Every edit builds the level's picture anew and lets the old one go; the level's own screen
    // in it never started and must leave the editor's back action alone.
    test::GameTestEngine engine;
    test::TempAssets folder;
    game::EditorSession& session = game::EditorSession::Require();
    ASSERT_TRUE(session.Open(game::EditorSession::FileTarget(folder.Dir() + "/Walk.json")));
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene(game::EditorSession::kEditorScene));
    engine.RunFrames(3);
    game::LevelEditor& editor = session.Editor();
    for (float x : {-2.5f, 0.5f}) {
        game::GridPoint at;
        at.play = at.front = glm::vec2(x, 4.5f);
        editor.PointerDown(at);
        editor.PointerUp(at);
        engine.RunFrames(2);
    }
    ASSERT_TRUE(session.Dirty());
    engine::Screen::Back();
    engine.RunFrames(1);
    EXPECT_FALSE(engine.Engine().QuitRequested()) << "back left the game";
    auto* screen = engine.World().FindFirst<game::EditorScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->DialogOpen()) << "back asks whether to save first";
}

TEST(EditorViewTest, TheFogStandsBackAsFarAsTheCameraDoes) {
    // The editor's camera stands farther back than play's; the level's fog (the first preset's:
    // linear, from 24 to 62 units) goes back by as much, so that the level looks as in play.
    for (const char* size : {"2340x1080", "2048x1536"}) {
        test::GameTestEngine engine;
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(size, "%dx%d", &width, &height), 2);
        engine.Engine().GetSubsystem<engine::Renderer>()->SetScreenSize(width, height);
        test::TempAssets folder;
        game::EditorSession& session = game::EditorSession::Require();
        ASSERT_TRUE(session.Open(game::EditorSession::FileTarget(folder.Dir() + "/Walk.json")));
        ASSERT_TRUE(engine.Engine().Scenes().LoadScene(game::EditorSession::kEditorScene));
        engine.RunFrames(4);
        auto* lighting = engine.World().FindFirst<engine::SceneLighting>();
        engine::Camera* camera = engine::Camera::Main();
        ASSERT_NE(lighting, nullptr) << size;
        ASSERT_NE(camera, nullptr) << size;
        const float back = std::fabs(camera->GetTransform().Position().z) / 20.0f;
        EXPECT_GT(back, 1.0f) << size;
        EXPECT_NEAR(lighting->fogStart, 24.0f * back, 0.01f) << size;
        EXPECT_NEAR(lighting->fogEnd, 62.0f * back, 0.01f) << size;
    }
}

}  // namespace
