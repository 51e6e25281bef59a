/*
 * Feeds physics unusable input, such as zero or negative sizes and NaN positions, and checks that
 * it is reported by object name while the simulation carries on with usable values. The tests
 * build objects, run frames so that physics picks the input up, then compare the log and the
 * resulting bounds, positions or ray hits. The last one reads components from scene JSON and
 * checks that a wrong value is located by its path.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTestScene.h"
#include "engine/physics/SphereCollider.h"

namespace {

class BadInputTest : public test::PhysicsTest {};

struct BadShape {
    const char* name;
    std::function<void(engine::Object&)> add;
    std::string error;
    // The world bounds the clamped shape gets.
    glm::vec3 size;
};

TEST_F(BadInputTest, BadShapeSizesAreReportedOnceByObjectAndClamped) {
    // The clamped radius of 0.001 gives a sphere 0.002 across. The capsule's height of 0.4 is
    // raised to its diameter, 2 x 0.5 = 1, which leaves a ball of size 1 on each axis.
    const std::vector<BadShape> cases = {
        {"zero box",
         [](engine::Object& o) {
             o.AddComponent<engine::BoxCollider>().size = {1, 0, 1};
         },
         "Shape: BoxCollider size (1, 0, 1) is not positive on every axis; clamped to 0.001",
         {1, 0.001f, 1}},
        {"negative sphere",
         [](engine::Object& o) { o.AddComponent<engine::SphereCollider>().radius = -2; },
         "Shape: SphereCollider radius -2 is not positive; clamped to 0.001", glm::vec3(0.002f)},
        {"short capsule",
         [](engine::Object& o) {
             auto& capsule = o.AddComponent<engine::CapsuleCollider>();
             capsule.radius = 0.5f;
             capsule.height = 0.4f;
         },
         "Shape: CapsuleCollider height 0.4 is shorter than the diameter 1; raised to it",
         glm::vec3(1.0f)},
    };
    for (const BadShape& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first makes the comparison below exact: one line from this case and nothing
        // left from the one before.
        engine.Log().Clear();
        engine::Object& object = engine.CreateObject("Shape");
        c.add(object);
        engine.RunFrames(10);
        // Moving the object halfway makes physics take up a new pose; the error must still appear
        // just once over the 20 frames.
        object.GetTransform().SetPosition({0, 1, 0});
        engine.RunFrames(10);
        EXPECT_EQ(engine.Log().ErrorLines(), std::vector<std::string>{c.error});
        glm::vec3 size = object.GetComponent<engine::Collider>()->WorldBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-6f);
        EXPECT_NEAR(size.y, c.size.y, 1e-6f);
        engine.World().DestroyNow(object);
    }
}

TEST_F(BadInputTest, ANonFinitePositionIsReportedAndKeptOutOfTheSimulation) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 2});
    engine::BoxCollider& shelf = Box("Shelf", {0, 2, 0}, {2, 0.2f, 2});
    // The shelf's top is at 2 + 0.1 = 2.1, so this 1-unit crate centred at 2.6 rests on it from
    // the start and would drop if the shelf left the simulation.
    engine::RigidBody& crate = DynamicBox("Crate", {0, 2.6f, 0});
    engine.RunFrames(5);
    shelf.GetTransform().SetPosition({std::nanf(""), 2, 0});
    engine.RunSeconds(1);
    EXPECT_NEAR(crate.GetTransform().Position().y, 2.6f, 0.02f) << "the shelf stays where it was";
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics().RayCast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_TRUE(std::isfinite(hit.distance));
    // A whole second ran with the bad transform in place, yet one line is expected, not one per
    // step.
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{
                  "Shelf: the transform is not finite; physics keeps the last valid pose"}));
    // The transform itself still holds the NaN, so the shelf is put back before the crate gets its
    // turn.
    shelf.GetTransform().SetPosition({0, 2, 0});
    engine.RunFrames(2);
    crate.GetTransform().SetPosition({std::nanf(""), 0, 0});
    crate.SetVelocity({std::nanf(""), 0, 0});
    crate.AddForce({0, std::nanf(""), 0});
    engine.RunFrames(2);
    // Searched for rather than compared whole, since the log was not cleared and still holds the
    // shelf's error.
    EXPECT_TRUE(engine.Log().Contains("Crate: RigidBody.SetVelocity: ignored a non-finite value"));
    EXPECT_TRUE(engine.Log().Contains("Crate: RigidBody.AddForce: ignored a non-finite value"));
    EXPECT_TRUE(std::isfinite(crate.Velocity().x));
}

TEST_F(BadInputTest, SceneFilesNameThePhysicsFieldsAndBadValuesNameTheirPlace) {
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [10, 1, 2]}]},
        {"name": "Crate", "position": [0, 3, 0], "layer": 8, "components": [
            {"type": "BoxCollider", "center": [0, 0, 0], "size": [1, 1, 1],
             "modifiableContacts": true},
            {"type": "RigidBody", "mass": 2, "lockPosition": [false, false, true],
             "lockRotation": [true, true, false]}]},
        {"name": "Hero", "position": [3, 0.02, 0], "components": [
            {"type": "CharacterController", "center": [0, 0.5, 0], "height": 1, "radius": 0.3,
             "skinWidth": 0.02, "stepOffset": 0.2, "slopeLimit": 40}]},
        {"name": "Zone", "position": [-3, 0, 0], "components": [
            {"type": "SphereCollider", "radius": 2, "isTrigger": true},
            {"type": "CapsuleCollider", "radius": 0.2, "height": 1}]}
    ]})"));
    engine.RunSeconds(1.5);
    engine::Object* crate = engine.World().Find("Crate");
    auto* body = crate->GetComponent<engine::RigidBody>();
    EXPECT_EQ(body->mass, 2.0f);
    EXPECT_TRUE(body->lockPosition.z);
    EXPECT_TRUE(crate->GetComponent<engine::BoxCollider>()->modifiableContacts);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    auto* hero = engine.World().Find("Hero")->GetComponent<engine::CharacterController>();
    EXPECT_EQ(hero->slopeLimit, 40.0f);
    // 0.02 for the feet, 0.5 up to the centre and half the height of 1 add up to 1.02; the skin is
    // not part of the bounds.
    EXPECT_NEAR(hero->WorldBounds().Max().y, 1.02f, 1e-5f);

    engine::Status bad = engine.LoadScene(R"({"objects": [
        {"name": "Crate", "components": [{"type": "RigidBody", "lockPosition": [false, 1, true]}]}
    ]})",
                                          "Broken");
    ASSERT_FALSE(bad);
    // The path runs down to element 1 of the list, the number 1 where a boolean belongs.
    EXPECT_NE(bad.Message().find("/objects/0/components/0/lockPosition/1"), std::string::npos)
        << bad.Message();
}

}  // namespace
