// The trigger relay and the box that characters ride.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/mechanisms/PlatformFixture.h"

namespace {

// Adds to the platform fixture a relay that belongs to no mechanism. The callbacks a test installs
// append to `seen` through `this`, so a test that loops over cases has to empty it between them.
class TriggerRelayTest : public test::PlatformFixture {
protected:
    // A relay volume floating at `center`, and a record of what its callbacks were handed.
    game::TriggerObject& FloatingRelay(const glm::vec3& center) {
        // The holder takes the position and the relay sits at its origin, which gives the relay
        // the path Holder/Relay that the start-up error is searched for.
        engine::Object& holder = engine.CreateObject("Holder");
        holder.GetTransform().SetPosition(center);
        return Relay(holder, "Relay", glm::vec3(0.0f), glm::vec3(2.0f));
    }
    std::vector<std::string> seen;
};

TEST_F(TriggerRelayTest, PassesOnWhatItsTagLetsThroughToTheLastInstalledCallback) {
    struct Case {
        const char* name;
        const char* tagCondition;
        const char* tag;
        bool passed;
    };
    const Case cases[] = {
        {"no condition, untagged", "", "", true},    {"no condition, tagged", "", "Box", true},
        {"matching tag", "Player", "Player", true},  {"another tag", "Player", "Box", false},
        {"case matters", "Player", "player", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case puts its relay and visitor in the same place, so the scene is emptied first.
        // The log goes too, or the lines of an earlier case would satisfy the two Contains checks
        // below.
        ClearScene();
        engine.Log().Clear();
        seen.clear();
        game::TriggerObject& relay = FloatingRelay({0, 5, 0});
        relay.tagCondition = c.tagCondition;
        // The next assignment replaces this callback. If callbacks piled up instead, "first" would
        // turn up in `seen` and the comparison would fail.
        relay.OnTriggerEnterDelegate = [this](engine::Transform&) { seen.push_back("first"); };
        relay.OnTriggerEnterDelegate = [this](engine::Transform& other) {
            seen.push_back("enter " + other.GetObject().Name());
        };
        relay.OnTriggerExitDelegate = [this](engine::Transform& other) {
            seen.push_back("exit " + other.GetObject().Name());
        };
        // The box starts inside the 2-unit volume, which spans y 4 to 6, so the enter needs no
        // movement. Without gravity it stays there until the test moves it.
        engine::Object& visitor = Box({0, 5, 0}, glm::vec3(0.5f), "Visitor");
        visitor.SetTag(c.tag);
        visitor.GetComponent<engine::RigidBody>()->useGravity = false;
        RunSteps(2);
        // Far above the volume's top at 6, so the overlap ends and the following steps report the
        // exit.
        visitor.GetTransform().SetPosition({0, 20, 0});
        RunSteps(2);
        const std::vector<std::string> expected =
            c.passed ? std::vector<std::string>{"enter Visitor", "exit Visitor"}
                     : std::vector<std::string>{};
        EXPECT_EQ(seen, expected) << "only the last callback installed runs";
        EXPECT_TRUE(engine.Log().Contains("Relay: OnTriggerEnter: Visitor")) << "always logged";
        EXPECT_TRUE(engine.Log().Contains("Relay: OnTriggerExit: Visitor"));
    }
}

TEST_F(TriggerRelayTest, ARelayNoMechanismWiredIsReportedAtStart) {
    FloatingRelay({0, 5, 0});
    RunSteps(1);
    std::vector<std::string> errors = engine.Log().ErrorLines();
    // One line in all, although neither the enter nor the exit callback was set.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("TriggerObject on \"Holder/Relay\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("OnTriggerEnterDelegate"), std::string::npos) << errors[0];
}

TEST_F(TriggerRelayTest, ACharacterRidesTheBoxWhoseVolumeItEnteredLast) {
    Block();
    // The boxes meet at x = 0.1, where the character lands. Their volumes are 0.8 wide and span
    // -0.8 to 0 and 0.2 to 1, so a body standing over the gap reaches into both.
    engine::Object& left = RidableBox({-0.4f, 0.5f, 0}, "Left");
    engine::Object& right = RidableBox({0.6f, 0.5f, 0}, "Right");
    // Standing across both boxes' volumes; it lands in the left one's first (lower id).
    game::MyPlayerCharacter& character = Character({0.1f, 1.3f, 0});
    RunSteps(40);
    ASSERT_TRUE(engine.Log().Contains("OnTriggerPlayerEnterCallback"));
    EXPECT_EQ(character.GetTransform().Parent(), &right.GetTransform())
        << "the enter that came last decides";

    // Leaving the right box's volume puts it back at the top, even as the child of another.
    character.GetTransform().SetParent(&left.GetTransform());
    character.GetTransform().SetPosition({6, 0.02f, 0});
    RunSteps(3);
    EXPECT_EQ(character.GetTransform().Parent(), nullptr);
}

TEST_F(TriggerRelayTest,
       AnyPlatformOrBoxTheFootSensorLeavesDetachesAndOnlyAnAirborneExitGetsMotion) {
    struct Case {
        const char* name;
        const char* tag;
        bool airborne;
        bool moved;
        bool detached;
    };
    // Detaching depends on the tag alone, while the motion needs both the Platform tag and a
    // character in the air.
    const Case cases[] = {
        {"platform, in the air", "Platform", true, true, true},
        {"platform, walking off", "Platform", false, false, true},
        {"box, in the air", "Box", true, false, true},
        {"ground", "", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearScene();
        engine.Log().Clear();
        Block({0, -0.5f, 0}, {4, 1, 1}, "Ground");
        game::MovingPlatform& platform =
            Platform_(game::MovingPlatform::MoveDirection::x, 0, 4, {20, 3, 0});
        // Only the tag changes. The object keeps the name Platform, which is why the log check at
        // the end holds for the ground case as well.
        platform.GetObject().SetTag(c.tag);
        platform.lastVelocity = {0.05f, 0.01f, 0};
        game::MyPlayerCharacter& character = Rider({0, c.airborne ? 1.0f : 0.01f, 0});
        engine::Object& holder = engine.CreateObject("Holder");
        // A parent that is neither box nor platform makes the detaching visible, and the ground
        // case must leave it in place.
        character.GetTransform().SetParent(&holder.GetTransform());
        // The controller needs a frame to learn whether it stands on something. The position is
        // read after that frame, so the fall during it does not count as motion.
        engine.RunFrames(1);
        ASSERT_EQ(character.IsGrounded(), !c.airborne);
        const glm::vec3 before = Position(character);
        auto* foot = character.GetObject().GetComponentInChildren<game::PlayerFootTrigger>();
        // Called by hand, because the platform at x = 20 never touches the sensor. No frame runs
        // before the next position is read, so any difference comes from this call: 0.05 along x,
        // the platform's lastVelocity taken as a plain displacement.
        foot->OnTriggerExit(*platform.GetObject().GetComponent<engine::BoxCollider>());
        const glm::vec3 moved = Position(character) - before;
        EXPECT_NEAR(moved.x, c.moved ? 0.05f : 0.0f, 1e-4f);
        EXPECT_EQ(character.GetTransform().Parent() == nullptr, c.detached);
        EXPECT_TRUE(engine.Log().Contains("PlayerFootTrigger: OnTriggerExit Platform"))
            << "every exit is logged";
    }
}

}  // namespace
