/*
 * Checks the arithmetic of transforms: what happens to world and local placement when a parent is
 * set, cleared or moved, and how Euler angles become quaternions and back. Placement is compared
 * within small tolerances, because going through a parent and back costs float precision. The two
 * helpers hold those tolerances for vectors and rotations.
 */
#include <glm/gtx/string_cast.hpp>
#include <gtest/gtest.h>

#include "engine/scene/Transform.h"
#include "support/TestEngine.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_LT(glm::length(actual - expected), 1e-4f)
        << what << ": " << glm::to_string(actual) << " vs " << glm::to_string(expected);
}

// A quaternion and its negation are the same rotation, so the sign of the dot product is dropped.
// Comparing the components would fail on such a pair.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_GT(std::abs(glm::dot(actual, expected)), 1.0f - 1e-5f);
}

struct ParentCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

TEST(TransformTest, ReparentingKeepsWorldPlacementUnderAnyParent) {
    const ParentCase cases[] = {
        {"moved", {3, -2, 5}, {0, 0, 0}, {1, 1, 1}},
        {"rotated", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}},
        {"moved rotated scaled", {1, 2, 3}, {30, 45, 60}, {0.5f, 0.5f, 0.5f}},
        {"uneven scale", {-4, 1, 0}, {0, 0, 0}, {1, 3, 2}},
    };
    for (const ParentCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine engine;
        engine::Transform& parent = engine.CreateObject("Parent").GetTransform();
        parent.SetLocalPosition(c.position);
        parent.SetLocalEulerAngles(c.euler);
        parent.SetLocalScale(c.scale);
        engine::Transform& child = engine.CreateObject("Child").GetTransform();
        // Placed while it has no parent, so these values are both local and world. SetParent must
        // then find new local values that give the same world placement: under the "scaled"
        // parent, position (1, 2, 3) has to become local (0.5, 1, 1.5).
        child.SetPosition({1, 2, 3});
        child.SetEulerAngles({10, 20, 30});
        child.SetLocalScale({1.5f, 1.5f, 1.5f});
        glm::quat rotation = child.Rotation();

        ASSERT_TRUE(child.SetParent(&parent));
        ExpectNear(child.Position(), {1, 2, 3}, "position under parent");
        ExpectSameRotation(child.Rotation(), rotation);
        ExpectNear(child.LossyScale(), {1.5f, 1.5f, 1.5f}, "scale under parent");

        ASSERT_TRUE(child.SetParent(nullptr));
        ExpectNear(child.Position(), {1, 2, 3}, "position back at the top");
        ExpectSameRotation(child.Rotation(), rotation);
        ExpectNear(child.LocalScale(), {1.5f, 1.5f, 1.5f}, "scale back at the top");
    }
}

TEST(TransformTest, ParentMovesCarryChildrenAndLocalValuesStayWithoutKeepWorld) {
    test::TestEngine engine;
    engine::Transform& parent = engine.CreateObject("Parent").GetTransform();
    engine::Transform& child = engine.CreateObject("Child").GetTransform();
    child.SetLocalPosition({1, 0, 0});
    parent.SetLocalPosition({0, 5, 0});
    // False keeps the local values instead of the world placement: local (1, 0, 0) under a parent
    // at (0, 5, 0) puts the child at (1, 5, 0).
    ASSERT_TRUE(child.SetParent(&parent, false));
    ExpectNear(child.Position(), {1, 5, 0}, "local kept");
    // Nothing is set on the child between the two reads of its version, so the rise must come from
    // the parent's change.
    uint64_t version = child.Version();
    parent.SetLocalEulerAngles({0, 0, 90});  // +90 about z turns +x into +y
    // The turn takes the local (1, 0, 0) to (0, 1, 0), and the parent's (0, 5, 0) is added to
    // that.
    ExpectNear(child.Position(), {0, 6, 0}, "carried by the turn");
    EXPECT_GT(child.Version(), version);
    EXPECT_FALSE(parent.SetParent(&child)) << "a parent inside its own subtree is refused";
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 angles[] = {{0, 0, 0}, {10, 20, 30}, {-45, 90 - 1, 170}, {0, -135, 0}};
    for (const glm::vec3& degrees : angles) {
        glm::quat rotation = engine::EulerToQuat(degrees);
        // Rotations are compared, not angles, since different angle triples can describe the same
        // rotation.
        ExpectSameRotation(engine::EulerToQuat(engine::QuatToEuler(rotation)), rotation);
    }
    // Authored angles build qy * qx * qz.
    ExpectNear(engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}, "yaw");
    // The x turn takes +z to -y, which the y turn leaves alone. With y first, +z would go to +x
    // and stay there.
    ExpectNear(engine::EulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0}, "x before y");
    // The z turn takes +x to +y, which the y turn leaves alone. With y first the result would be
    // -z.
    ExpectNear(engine::EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}, "z before y");
}

}  // namespace
