/*
 * Drops a crate and a plain ball into a remover volume and checks that only the crate loses its
 * RigidBody and is held at the configured height, while the ball falls on through.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/mechanisms/RigidBodyRemover.h"
#include "game/support/GameTestEngine.h"

namespace {

// A remover volume (x -3..3, y -3..-1) under a crate and a ball that both fall into it.
constexpr const char* kScene = R"({"objects": [
    {"template": "templates/mechanisms/rigid_body_remover", "name": "Remover",
     "position": [0, -2, 0], "scale": [6, 2, 2],
     "components": [{"type": "RigidBodyRemover", "dstY": 0.75}]},
    {"template": "templates/box", "name": "Crate", "position": [-1.5, 2, 0.25]},
    {"name": "Ball", "position": [1.5, 2, 0], "components": [
        {"type": "SphereCollider"}, {"type": "RigidBody"}]}]})";

TEST(RigidBodyRemoverTest, ABoxThatEntersStopsBeingSimulatedAtItsSetHeight) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(kScene));
    engine::Object& crate = *engine.World().Find("Crate");
    engine::Object& ball = *engine.World().Find("Ball");

    // The crate's bottom reaches the volume's top (y = -1) after falling 2.5 units: about 0.71 s.
    engine.RunSeconds(1.0);
    EXPECT_EQ(crate.GetComponent<engine::RigidBody>(), nullptr);
    EXPECT_NE(crate.GetComponent<engine::BoxCollider>(), nullptr) << "its collider stays";
    // Only y changes, to dstY = 0.75; x and z keep the values the crate was dropped with.
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(-1.5f, 0.75f, 0.25f));

    engine.RunSeconds(2.0);
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(-1.5f, 0.75f, 0.25f)) << "it stays put";
    EXPECT_NE(ball.GetComponent<engine::RigidBody>(), nullptr) << "untagged bodies pass through";
    // Three seconds of free fall cover about 44 units, so a ball that was never stopped is far
    // below -10.
    EXPECT_LT(ball.GetTransform().Position().y, -10.0f);
}

}  // namespace
