/*
 * Follows a marker's position from the marker to the walking characters. The marker compares its
 * place with the last one it announced and raises an event when the difference is large enough.
 * While the symbol button is held, the movement manager keeps the marker and listens to that
 * event, re-targeting the characters; release drops the marker, the listeners and the command
 * together. The tests cover the threshold, this hold and release, and a marker destroyed in
 * between.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/commands/ButtonInput.h"
#include "game/commands/ButtonSymbolTarget.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonObjectSymbol.h"
#include "toolkit/character/Locomotion.h"

namespace {

using game::ButtonInput;
using game::ButtonSymbolTarget;

class ButtonSymbolTest : public test::MovementFixture {
public:
    // A character at the origin, the symbol button and its marker standing at x = 5.
    void LoadSymbolLevel() {
        // The button finds its marker by the object name "Marker", so the two entries have to be
        // loaded together and the names have to agree.
        LoadLevel({CharacterEntry("Player", {0, 0, 0})}, {},
                  {{{"name", "Marker"},
                    {"position", {5, 0, 0}},
                    {"components", {{{"type", "ButtonSymbolTarget"}}}}},
                   ButtonEntry("Symbol", "Symbol", "ButtonObjectSymbol", {-4, 1.5f, -1}, {},
                               {{"inputValue", "WalkToTarget"},
                                {"buttonSymbolTarget", {{"object", "Marker"}}}})});
        Settle();
    }
    game::ButtonObjectSymbol& Symbol() {
        return *Find("Symbol").GetComponent<game::ButtonObjectSymbol>();
    }
    ButtonSymbolTarget& Marker() { return *Find("Marker").GetComponent<ButtonSymbolTarget>(); }
    toolkit::Locomotion& Walk() { return Character("Player").GetLocomotion(); }

    // Positions received by OnMoved, in order, so that a test can check both how many events came
    // and what they carried.
    std::vector<glm::vec3> announced;
    void OnMoved(glm::vec3 position) { announced.push_back(position); }
};

TEST_F(ButtonSymbolTest, TheMarkerAnnouncesMovesOfAtLeastOneHundredThousandthOfAUnit) {
    engine::Object& still = engine.CreateObject("AtTheOrigin");
    auto& atOrigin = still.AddComponent<ButtonSymbolTarget>();
    engine::Object& away = engine.CreateObject("Away");
    away.GetTransform().SetPosition({2, 0, 0});
    auto& elsewhere = away.AddComponent<ButtonSymbolTarget>();
    int awayEvents = 0;
    // Counted apart from the announced list, so that this marker's first event cannot be mistaken
    // for one from the marker at the origin.
    elsewhere.onPositionChanged.AttachFunction(this, 1, [&](glm::vec3) { ++awayEvents; });
    atOrigin.onPositionChanged.Attach(this, &ButtonSymbolTest::OnMoved);

    // Both markers start out comparing with the origin: the one at (0, 0, 0) finds no difference,
    // while the one at x = 2 announces itself once and then rests.
    engine.RunFrames(2);
    EXPECT_TRUE(announced.empty()) << "standing at the origin it has not moved";
    EXPECT_EQ(awayEvents, 1) << "anywhere else the first frame announces it";

    still.GetTransform().SetPosition({0.000009f, 0, 0});
    engine.RunFrames(1);
    EXPECT_TRUE(announced.empty()) << "0.9e-5 is no move";
    // The distance is measured from the last announced place, not from the last frame. Had the
    // skipped move to 0.9e-5 been stored, this step would be just 0.2e-5 and would go unannounced
    // too.
    still.GetTransform().SetPosition({0.000011f, 0, 0});
    engine.RunFrames(1);
    ASSERT_EQ(announced.size(), 1u) << "1.1e-5 is";
    EXPECT_EQ(announced[0], glm::vec3(0.000011f, 0, 0));
    EXPECT_EQ(atOrigin.previousPosition, glm::vec3(0.000011f, 0, 0));
    // Standing still adds no events, because the announced place has become the new reference.
    engine.RunFrames(3);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(awayEvents, 1);
}

TEST_F(ButtonSymbolTest, HeldTheCharactersFollowTheMarkerAndTheReleaseTakesItBack) {
    LoadSymbolLevel();
    Press("Symbol");
    // The order matters: WalkToTarget without a marker stops everyone, so the manager needs the
    // marker before it receives the command.
    EXPECT_EQ(Manager().buttonSymbolTarget.Get(), &Marker()) << "handed over before the command";
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkToTarget);
    EXPECT_FLOAT_EQ(Walk().TargetPoint().x, 5.0f);

    // The new place is on the other side of the character, so an old target of 5 cannot pass for
    // the new one.
    Find("Marker").GetTransform().SetPosition({-6, 0, 0});
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(Walk().TargetPoint().x, -6.0f) << "a move re-targets everyone";

    Release("Symbol");
    EXPECT_EQ(Manager().buttonSymbolTarget.Get(), nullptr);
    EXPECT_EQ(Manager().InputValue(), ButtonInput::Stop);
    EXPECT_EQ(Marker().onPositionChanged.Count(), 0u) << "the manager's listeners are gone";
    // With a listener left behind, this move would set the character walking again.
    Find("Marker").GetTransform().SetPosition({3, 0, 0});
    engine.RunFrames(1);
    EXPECT_EQ(Walk().CurrentMode(), toolkit::Locomotion::Mode::Idle);
}

TEST_F(ButtonSymbolTest, AMarkerDestroyedWhileHeldIsForgottenAndTheReleaseOnlyStops) {
    LoadSymbolLevel();
    Press("Symbol");
    ASSERT_EQ(Manager().buttonSymbolTarget.Get(), &Marker());
    engine.World().Destroy(Find("Marker"));
    // One frame lets the destruction take effect before the references are read.
    engine.RunFrames(1);
    EXPECT_EQ(Symbol().buttonSymbolTarget.Get(), nullptr);
    EXPECT_EQ(Manager().buttonSymbolTarget.Get(), nullptr);

    // Emptied so that the lines checked below come from the release alone: one Stop command and no
    // errors about the lost marker.
    engine.Log().Clear();
    Release("Symbol");
    EXPECT_EQ(DispatchLines(), std::vector<std::string>{std::string(kDispatchLine) + "Stop"});
    EXPECT_TRUE(engine.Log().ErrorLines().empty());

    // From now on it is a plain button: WalkToTarget without a marker stops everyone.
    Manager().SetInputValue(ButtonInput::WalkRight);
    // The character gets walking first, so that standing idle after the press is a change and not
    // its resting state.
    engine.RunFrames(5);
    Press("Symbol");
    // The command itself is still recorded, even though without a marker it leads to standing
    // still.
    EXPECT_EQ(Manager().InputValue(), ButtonInput::WalkToTarget);
    EXPECT_EQ(Walk().CurrentMode(), toolkit::Locomotion::Mode::Idle);
}

}  // namespace
