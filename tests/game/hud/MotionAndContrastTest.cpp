// The two settings that change how the level looks: reduced motion hides the quarter turn behind
// a quick veil without changing the turn, and high contrast recolours every control at once.

#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonObjectBase.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/SceneTransitions.h"
#include "game/services/GameSettings.h"
#include "support/TempAssets.h"

namespace {

// Boots the shipped game (for its keepers: settings, transitions) and opens `level` once the
// boot's title has gone.
void BootInto(test::FlowEngine& engine, const std::string& level) {
    // Scene 0 is the boot. The pending load is applied at once, so the wait below starts inside
    // it.
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene(0));
    engine.Engine().Scenes().ApplyPendingLoad();
    // The prefix matches any level and LevelSelect too, so this works wherever the boot ends up.
    ASSERT_TRUE(engine.RunUntil(
        [&] { return engine.Engine().Scenes().ActiveSceneName().starts_with("Level"); }, 200));
    engine.Open(level);
    // Gives the fade of the opened level time to finish; otherwise its cover would be taken for
    // the veil of a turn.
    engine.RunSeconds(0.5);
}

// The field is passed as a pointer to member, and the other settings keep their current values.
void SetSetting(bool game::SettingsValues::*field, bool on) {
    game::SettingsValues values = game::GameSettings::Current();
    values.*field = on;
    game::GameSettings::Change(values);
}

// The geometry's rotation after a left turn, and the most of the screen the veil covered.
struct Turn {
    glm::quat end;
    float mostCovered = 0.0f;
    int framesTurning = 0;
};

Turn TurnLeft(test::FlowEngine& engine) {
    Turn turn;
    auto* movement = engine.World().FindFirst<game::MovementManager>();
    movement->SetInputValue(game::ButtonInput::RotateLeft);
    // The turn may not have begun when the input is set, so at least one frame is run before the
    // movement is asked whether it is still turning.
    while (movement->GeometryIsRotating() || turn.framesTurning == 0) {
        engine.RunFrames(1);
        ++turn.framesTurning;
        // The highest opacity is kept because the veil comes and goes during the turn and a single
        // reading could miss it.
        turn.mostCovered =
            std::max(turn.mostCovered, game::SceneTransitions::instance()->Opacity());
        // Keeps a turn that never ends from hanging the test.
        if (turn.framesTurning > 200)
            break;
    }
    movement->SetInputValue(game::ButtonInput::Stop);
    // Lets a veil lift after the turn, so that the caller can expect an opacity of zero.
    engine.RunSeconds(0.3);
    turn.end = engine.World().Find("Geometry")->GetTransform().Rotation();
    return turn;
}

TEST(MotionAndContrastTest, ReducedMotionVeilsTheQuarterTurnWhichKeepsItsTimeAndItsEnd) {
    test::TempAssets plainData, reducedData;
    Turn seen;
    {
        // The plain run has its own block so that its engine is gone before the second one starts;
        // the transitions and settings are reached through static calls, not through an engine.
        test::FlowEngine plain(plainData.Dir());
        BootInto(plain, "Level6");
        seen = TurnLeft(plain);
        EXPECT_EQ(seen.mostCovered, 0.0f) << "the turn is seen";
    }
    test::FlowEngine reduced(reducedData.Dir());
    BootInto(reduced, "Level6");
    SetSetting(&game::SettingsValues::reducedMotion, true);
    Turn veiled = TurnLeft(reduced);
    EXPECT_GT(veiled.mostCovered, 0.9f) << "a quick veil instead";
    EXPECT_EQ(game::SceneTransitions::instance()->Opacity(), 0.0f) << "and up again after it";
    // Equal frame counts show that the veil only covers the turn and neither shortens nor skips
    // it.
    EXPECT_EQ(veiled.framesTurning, seen.framesTurning) << "the turn takes its time";
    // For two unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(veiled.end, seen.end), 1.0f, 1e-6f) << "and ends where it ends";
}

TEST(MotionAndContrastTest, HighContrastRecoloursEveryControlAtOnceAndBack) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    BootInto(engine, "Level1");
    // Symbols are picked out by the path of their shared material, but the colour is read from the
    // renderer's own material, where the recolouring shows. The colours come in the order the
    // world lists its renderers, so two calls can be compared as whole lists.
    auto symbolColours = [&] {
        std::vector<glm::vec4> colours;
        for (engine::MeshRenderer* renderer : engine.World().FindAll<engine::MeshRenderer>())
            if (renderer->SharedMaterial() &&
                renderer->SharedMaterial()->AssetPath() == "materials/control_symbol")
                colours.push_back(renderer->Material().color);
        return colours;
    };
    const std::vector<glm::vec4> authored = symbolColours();
    // Without any symbols the colour loop below would pass without checking anything.
    ASSERT_FALSE(authored.empty());

    SetSetting(&game::SettingsValues::highContrast, true);
    // No frame is run after the setting changes, so the controls must already have switched when
    // the change call returns.
    for (game::ButtonObjectBase* control : engine.World().FindAll<game::ButtonObjectBase>())
        EXPECT_TRUE(control->HighContrast()) << control->GetObject().Path();
    for (const glm::vec4& colour : symbolColours())
        EXPECT_EQ(colour, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    SetSetting(&game::SettingsValues::highContrast, false);
    // Going back must restore each symbol's own authored colour, not one common default.
    EXPECT_EQ(symbolColours(), authored);
    for (game::ButtonObjectBase* control : engine.World().FindAll<game::ButtonObjectBase>())
        EXPECT_FALSE(control->HighContrast());
}

}  // namespace
