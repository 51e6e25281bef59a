/*
 * Builds one scene whose boxes, character controller and trigger zone sit on layers that ignore
 * each other, then checks that falling, controller moves and trigger notices all follow the
 * project's layer matrix. The fixture writes the matrix into a temporary project.json, which must
 * exist before the engine is constructed from that directory. The scene runs for two seconds
 * first, and the controller is moved by hand afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Project.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsTestScene.h"
#include "engine/physics/RigidBody.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

// Layers 1 "Ghost" and 2 "Solid", which do not collide with each other; layer 0 collides with
// both.
class LayerMatrixTest : public ::testing::Test {
protected:
    static std::string MakeAssets(test::TempAssets& assets) {
        assets.Write("project.json", R"({"layers": ["Default", "Ghost", "Solid"],
                                         "ignoreCollisions": [["Ghost", "Solid"]]})");
        return assets.Dir();
    }

    engine::Object& Box(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                        int layer) {
        engine::Object& object = engine.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(center);
        object.AddComponent<engine::BoxCollider>().size = size;
        return object;
    }

    // Declared before engine: members are initialised in this order, and engine's initialiser
    // writes project.json through assets.
    test::TempAssets assets;
    test::TestEngine engine{MakeAssets(assets)};
    std::vector<std::string> notices;
};

TEST_F(LayerMatrixTest, LayersThatDoNotCollidePassThroughEachOther) {
    const int ghost = 1, solid = 2;
    ASSERT_FALSE(engine.Engine().GetProject().LayersCollide(ghost, solid));
    Box("SolidFloor", {0, -0.5f, 0}, {20, 1, 4}, solid);
    Box("LowerFloor", {0, -5.5f, 0}, {20, 1, 4}, 0);
    // Its centre falls from 1 to -4.5, since LowerFloor's top is at -5 and the box's half height
    // is 0.5.
    engine::Object& ghostBox = Box("GhostBox", {-3, 1, 0}, glm::vec3(1.0f), ghost);
    ghostBox.AddComponent<engine::RigidBody>();
    engine::Object& solidBox = Box("SolidBox", {3, 1, 0}, glm::vec3(1.0f), solid);
    solidBox.AddComponent<engine::RigidBody>();
    Box("SolidWall", {6, -3, 0}, {1, 4, 4}, solid);
    engine::Object& walker = engine.CreateObject("Walker");
    walker.SetLayer(ghost);
    walker.GetTransform().SetPosition({4, -4.98f, 0});
    auto& controller = walker.AddComponent<engine::CharacterController>();
    // Spans x 2..4 and y -0.5..1.5, so SolidBox is inside it both at its start and at rest.
    engine::Object& zone = Box("GhostZone", {3, 0.5f, 0}, {2, 2, 2}, ghost);
    zone.GetComponent<engine::BoxCollider>()->isTrigger = true;
    auto& recorder = zone.AddComponent<test::PhysicsRecorder>();
    recorder.log = &notices;

    engine.RunSeconds(2);
    EXPECT_NEAR(ghostBox.GetTransform().Position().y, -4.5f, 0.02f) << "fell to layer 0's floor";
    EXPECT_NEAR(solidBox.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(notices.empty()) << "the ghost zone does not see the solid box inside it";

    // The wall spans x 5.5..6.5, so the move from 4 to 8 crosses its whole thickness.
    controller.Move({4, 0, 0});
    EXPECT_NEAR(walker.GetTransform().Position().x, 8.0f, 1e-3f) << "through the solid wall";
    walker.SetLayer(0);
    controller.Move({-4, 0, 0});
    // On layer 0 the wall blocks again: its face at 6.5 plus radius 0.35 plus skin 0.02 stops the
    // walker at 6.87.
    EXPECT_NEAR(walker.GetTransform().Position().x, 6.5f + 0.35f + 0.02f, 2e-3f);
}

}  // namespace
