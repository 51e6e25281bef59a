/*
 * Loads a small physics scene from JSON, lets two boxes fall into a trigger volume and checks
 * which of them set off its action list. The outcome is read from the objects' active state, a
 * global variable and the error log.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "toolkit/ToolkitFixture.h"

namespace {

class TriggerOnEnterTest : public test::ToolkitFixture {};

// Two crates fall into a volume that listens for "Box": only the tagged one sets the list off, and
// the list acts on it as the invoker.
TEST_F(TriggerOnEnterTest, AColliderOfTheGivenTagEnteringTheVolumeRunsTheListForIt) {
    // The volume spans x from -4 to 4 and y from 0 to 2, so it lies under both falling boxes and
    // the tag decides between them. The streamed message is evaluated only when the load fails.
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 2]}]},
        {"name": "Crate", "tag": "Box", "position": [-2, 4, 0], "components": [
            {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1}]},
        {"name": "Ball", "position": [2, 4, 0], "components": [
            {"type": "BoxCollider"}, {"type": "RigidBody", "mass": 1}]},
        {"name": "Volume", "position": [0, 1, 0], "components": [
            {"type": "BoxCollider", "size": [8, 2, 2], "isTrigger": true},
            {"type": "ActionList", "actions": [
                {"type": "ActionSetActive", "target": "Invoker", "active": false},
                {"type": "ActionSetGlobal", "name": "RetryCount", "value": 1}]},
            {"type": "TriggerOnEnter", "tag": "Box"}]}
    ]})"))
        << engine.Log().ErrorLines().front();
    engine.RunSeconds(0.3);
    EXPECT_TRUE(engine.World().FindPath("Crate")->ActiveSelf()) << "still falling";
    engine.RunSeconds(1.5);
    EXPECT_FALSE(engine.World().FindPath("Crate")->ActiveSelf());
    EXPECT_TRUE(engine.World().FindPath("Ball")->ActiveSelf()) << "untagged: ignored";
    // The list goes on to its second action even though the first has deactivated the invoker.
    EXPECT_EQ(Globals().Get("RetryCount")->AsNumber(), 1.0f);
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

}  // namespace
