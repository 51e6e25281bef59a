/*
 * Turns an authored collider shape and its object's scale into the world-space shape, pose and box
 * bounds used for physics. ScaleShape comes first: ShapePose and ShapeBounds take the WorldShape
 * it returns and rely on its sizes being clamped. DescribeBadShape works on the unscaled input
 * instead and words the problem that the clamping covers up.
 */
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::physics_detail {
namespace {

// The largest size a shape is given, so that no infinity reaches the simulation.
constexpr float kMaxShapeSize = 1.0e5f;

// Clamps to [kMinShapeSize, kMaxShapeSize]; NaN becomes the minimum.
float Clamp(float value) {
    // Comparisons with NaN are false, so the negated test catches it here; value <= kMinShapeSize
    // would let it through.
    if (!(value > kMinShapeSize))
        return kMinShapeSize;
    if (!(value < kMaxShapeSize))
        return kMaxShapeSize;
    return value;
}

std::string Number(float value) {
    // Stream formatting drops trailing zeros: 0.5 gives "0.5", where std::to_string gives
    // "0.500000".
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

WorldShape ScaleShape(const Collider::Shape& shape, const glm::vec3& scale) {
    glm::vec3 magnitude = glm::abs(scale);
    WorldShape world;
    world.kind = shape.kind;
    world.upright = shape.upright;
    // The offset keeps the sign of the scale, so -1 on x mirrors it; the sizes below use only the
    // magnitude.
    world.offset = shape.center * scale;
    if (!IsFinite(world.offset))
        world.offset = glm::vec3(0.0f);
    switch (shape.kind) {
        case Collider::ShapeKind::Box:
            // Clamped before scaling for a bad authored size and again after it for a zero or huge
            // scale. Size 2 at scale 3 gives 6, stored as half extent 3.
            for (int axis = 0; axis < 3; ++axis)
                world.halfExtents[axis] = Clamp(Clamp(shape.size[axis]) * magnitude[axis]) * 0.5f;
            break;
        case Collider::ShapeKind::Sphere:
            world.radius =
                Clamp(Clamp(shape.radius) * std::max({magnitude.x, magnitude.y, magnitude.z}));
            break;
        case Collider::ShapeKind::Capsule:
            world.radius = Clamp(Clamp(shape.radius) * std::max(magnitude.x, magnitude.z));
            // A capsule is never shorter than its own diameter. Radius 0.5 and height 2 at scale
            // (3, 1, 1) give radius 1.5, so the height rises from 2 to 3 and the shape is a
            // sphere.
            world.height = std::max(Clamp(shape.height * magnitude.y), 2.0f * world.radius);
            break;
    }
    return world;
}

// Returns only the first problem found, sizes before center, and an empty string when there is
// none.
std::string DescribeBadShape(const Collider::Shape& shape) {
    auto positive = [](float value) { return value > 0.0f && std::isfinite(value); };
    switch (shape.kind) {
        case Collider::ShapeKind::Box:
            if (!positive(shape.size.x) || !positive(shape.size.y) || !positive(shape.size.z))
                return "size (" + Number(shape.size.x) + ", " + Number(shape.size.y) + ", " +
                       Number(shape.size.z) + ") is not positive on every axis; clamped to " +
                       Number(kMinShapeSize);
            break;
        case Collider::ShapeKind::Sphere:
            if (!positive(shape.radius))
                return "radius " + Number(shape.radius) + " is not positive; clamped to " +
                       Number(kMinShapeSize);
            break;
        case Collider::ShapeKind::Capsule:
            if (!positive(shape.radius))
                return "radius " + Number(shape.radius) + " is not positive; clamped to " +
                       Number(kMinShapeSize);
            // Negated so that a NaN height is reported too.
            if (!(shape.height >= 2.0f * shape.radius))
                return "height " + Number(shape.height) + " is shorter than the diameter " +
                       Number(2.0f * shape.radius) + "; raised to it";
            break;
    }
    if (!IsFinite(shape.center))
        return "center is not a finite vector; zero used";
    return {};
}

btTransform ShapePose(const WorldShape& shape, const glm::vec3& position,
                      const glm::quat& rotation) {
    // An upright shape ignores the rotation altogether: neither its axes nor its offset turn with
    // the object.
    if (shape.upright)
        return btTransform(btQuaternion::getIdentity(), ToBt(position + shape.offset));
    return btTransform(ToBt(rotation), ToBt(position + rotation * shape.offset));
}

Bounds ShapeBounds(const WorldShape& shape, const btTransform& pose) {
    const btMatrix3x3& basis = pose.getBasis();
    glm::vec3 extents{0.0f};
    switch (shape.kind) {
        case Collider::ShapeKind::Box:
            // Each world axis sums the box's half extents weighted by the absolute rotation terms,
            // which reaches the farthest corner. A unit-half-extent cube turned 45 degrees about y
            // gets about 1.41 on x and z, and 1 on y.
            for (int row = 0; row < 3; ++row)
                extents[row] = std::abs(basis[row][0]) * shape.halfExtents.x +
                               std::abs(basis[row][1]) * shape.halfExtents.y +
                               std::abs(basis[row][2]) * shape.halfExtents.z;
            break;
        case Collider::ShapeKind::Sphere:
            extents = glm::vec3(shape.radius);
            break;
        case Collider::ShapeKind::Capsule: {
            // Half the length between the cap centres along local y; ScaleShape's minimum height
            // keeps it from going negative. Height 2 and radius 0.5 give 0.5, so an unrotated
            // capsule extends 1 on y and 0.5 on x and z.
            float halfSegment = shape.height * 0.5f - shape.radius;
            for (int row = 0; row < 3; ++row)
                extents[row] = std::abs(basis[row][1]) * halfSegment + shape.radius;
            break;
        }
    }
    return {ToGlm(pose.getOrigin()), extents};
}

}  // namespace engine::physics_detail
