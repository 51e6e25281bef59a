/*
 * Covers a button built into a box: pressing it swaps the box with a character. The fixture writes
 * the scene entries as JSON, LoadLevel builds them and Settle lets them come to rest, after which
 * the tests note the positions, press and compare. One vertical offset links the two places: it is
 * added to the feet to place the box and subtracted from the box to place the character. No-entry
 * regions, asked through the movement manager, may change the box's height and freeze it there.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/commands/MovementFixture.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonObjectSwitch.h"
#include "game/mechanisms/NoEntryBox.h"

namespace {

class ButtonSwitchTest : public test::MovementFixture {
public:
    // A switch box of height 1 resting on the floor at x = 4 that trades places with "Player".
    static nlohmann::json SwitchEntry() {
        nlohmann::json entry = BoxEntry("Switch", {4, 0.5f, 0});
        // Appended behind the components BoxEntry supplies. The last test reaches this one as
        // components[2], so another component added before it would make that test erase the
        // player from the wrong entry.
        entry["components"].push_back({{"type", "ButtonObjectSwitch"},
                                       {"movement", {{"object", "Movement"}}},
                                       {"buttonLight", {{"object", "Switch/Light"}}},
                                       {"player", {{"object", "Player"}}},
                                       {"particle", "templates/controls/switch_puff"}});
        // The child's name has to agree with the path "Switch/Light" that buttonLight uses above.
        entry["children"] = {{{"name", "Light"},
                              {"position", {0, 0, -0.52}},
                              {"scale", {0.7, 0.7, 0.02}},
                              {"components",
                               {{{"type", "MeshRenderer"},
                                 {"mesh", "cube"},
                                 {"material", "materials/button_glow"}}}}}};
        return entry;
    }
    // A no-entry region around `center` that sends a box to height `y`.
    static nlohmann::json RegionEntry(const std::string& name, const glm::vec3& center,
                                      const glm::vec3& size, float y, bool freeze) {
        // The collider is looked up under "Geometry/", so a region has to go into the second list
        // given to LoadLevel, as the freeze test does.
        return {
            {"name", name},
            {"position", {center.x, center.y, center.z}},
            {"components",
             {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {size.x, size.y, size.z}}},
              {{"type", "NoEntryBox"},
               {"boxCollider", {{"object", "Geometry/" + name}, {"component", "BoxCollider"}}},
               {"direction", "Vertical"},
               {"modifiedBoxY", y},
               {"becomeKinematic", freeze}}}}};
    }

    engine::Object& Switch() { return Find("Switch"); }
    int Puffs() {
        int count = 0;
        // Objects being destroyed can still be in the world's list, so they are left out of the
        // count.
        for (engine::Object* object : engine.World().AllObjects())
            if (object->Name() == "SwitchPuff" && !object->IsDestroying())
                ++count;
        return count;
    }
};

TEST_F(ButtonSwitchTest, ATapSwapsTheBoxAndTheCharacterAndLeavesAPuffForTwoSeconds) {
    LoadLevel({CharacterEntry("Player", {-2, 0, 0})}, {}, {SwitchEntry()});
    Settle();
    const auto& button = *Switch().GetComponent<game::ButtonObjectSwitch>();
    // Half the box's height less 0.1, which is 0.4: the height of the box's centre above the feet
    // it trades with.
    EXPECT_EQ(button.positionOffset, glm::vec3(0, 0.5f - 0.1f, 0));
    EXPECT_EQ(button.rigidbodyBox.Get(), Switch().GetComponent<engine::RigidBody>());
    // Both places are copied before the press, because the press moves the box and the character.
    const glm::vec3 feet = Feet(Character("Player"));
    const glm::vec3 box = Switch().GetTransform().Position();

    Press("Switch");
    EXPECT_EQ(Switch().GetTransform().Position(), feet + button.positionOffset)
        << "exactly where the character stood";
    EXPECT_FALSE(Switch().GetComponent<engine::RigidBody>()->isKinematic);
    // Put down at the box's place; the frame's own step of gravity has begun to act.
    EXPECT_LT(glm::distance(Feet(Character("Player")), box - button.positionOffset), 0.01f);
    EXPECT_TRUE(Character("Player").characterController->Enabled());
    // An assertion rather than an expectation: the search below must find a puff, or the pointer
    // read after it would be null.
    ASSERT_EQ(Puffs(), 1);
    engine::Object* puff = nullptr;
    for (engine::Object* object : engine.World().AllObjects())
        if (object->Name() == "SwitchPuff")
            puff = object;
    // The puff marks where the character's feet were put. With the box resting near y = 0.5 that
    // is near y = 0.1.
    EXPECT_EQ(puff->GetTransform().Position(), box - button.positionOffset);

    // 1.9 s and then 0.2 s more put the two checks on either side of the two-second lifetime.
    engine.RunSeconds(1.9);
    EXPECT_EQ(Puffs(), 1);
    engine.RunSeconds(0.2);
    EXPECT_EQ(Puffs(), 0) << "gone after two seconds";
}

TEST_F(ButtonSwitchTest, ANoEntryRegionPlacesAndFreezesTheBoxAndTheFirstRegionDecides) {
    // Both regions hold the point where the box would land; the first in the scene decides.
    LoadLevel({CharacterEntry("Player", {-2, 0, 0})},
              {RegionEntry("High", {-2, 1, 0}, {2, 2, 2}, 3.5f, true),
               RegionEntry("Low", {-2, 1, 0}, {3, 3, 3}, 1.5f, false)},
              {SwitchEntry()});
    Settle();
    ASSERT_EQ(Manager().NoEntryBoxes().size(), 2u);
    const glm::vec3 feet = Feet(Character("Player"));
    const auto& button = *Switch().GetComponent<game::ButtonObjectSwitch>();

    bool freeze = false;
    // The landing point is about (-2, 0.4, 0). High reaches from y = 0 to 2 and Low from -0.5 to
    // 2.5, so both hold it; a height of 3.5 instead of 1.5 shows that High decided. The x and z
    // stay those of the feet.
    EXPECT_EQ(Manager().ModifiedSwitchBoxPosition(feet + button.positionOffset, freeze),
              glm::vec3(feet.x, 3.5f, feet.z));
    EXPECT_TRUE(freeze);
    // freeze is still true from the call before, so finding it false afterwards shows that the
    // call writes it even when no region applies.
    EXPECT_EQ(Manager().ModifiedSwitchBoxPosition({10, 1, 0}, freeze), glm::vec3(10, 1, 0))
        << "outside every region the point stays";
    EXPECT_FALSE(freeze);

    Press("Switch");
    EXPECT_EQ(Switch().GetTransform().Position(), glm::vec3(feet.x, 3.5f, feet.z));
    EXPECT_TRUE(Switch().GetComponent<engine::RigidBody>()->isKinematic);
    // Half a second or so of gravity would pull a body that is not kinematic well below 3.5.
    engine.RunFrames(30);
    EXPECT_NEAR(Switch().GetTransform().Position().y, 3.5f, 1e-4f) << "frozen in the air";
}

TEST_F(ButtonSwitchTest, ASwitchWithoutItsCharacterIsReportedAndOnlyGlows) {
    nlohmann::json entry = SwitchEntry();
    // Index 2 is the switch component that SwitchEntry appended.
    entry["components"][2].erase("player");
    LoadLevel({CharacterEntry("Player", {-2, 0, 0})}, {}, {entry});
    EXPECT_TRUE(engine.Log().Contains("ButtonObjectSwitch on \"Switch\": field player is not set"));
    Settle();
    const glm::vec3 box = Switch().GetTransform().Position();
    Press("Switch");
    // A tolerance instead of equality, since the box is still simulated while the press runs.
    EXPECT_NEAR(glm::distance(Switch().GetTransform().Position(), box), 0.0f, 1e-3f);
    EXPECT_EQ(Puffs(), 0);
}

}  // namespace
