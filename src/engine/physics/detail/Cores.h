#pragma once

// Our shapes as Bullet's narrow phase sees them, for the tests that settle the clear cases
// without it. Bullet's distance tests work on a shape's core grown by its margin: a box's core
// is the box shrunk by the margin (so the shape is the box with rounded edges), a capsule's is
// the segment between its end spheres' centres, a sphere's its centre. Bullet answers to within
// a ten-thousandth of the distance; these answer exactly up to rounding, so where the answer is
// clear by more than kApart both agree, and only the near cases are left to Bullet.

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

struct Core {
    enum class Kind { Box, Segment, Point };
    Kind kind = Kind::Point;
    // World pose of the shape's centre (boxes are tested in its frame).
    btTransform pose = btTransform::getIdentity();
    // Box: the core's half extents, and the box's own (with the margin).
    btVector3 half{0, 0, 0};
    btVector3 sharpHalf{0, 0, 0};
    // Segment: its ends, world; Point: the point, in `a`.
    btVector3 a{0, 0, 0};
    btVector3 b{0, 0, 0};
    // How far the shape reaches around its core (box: the margin; capsule, sphere: the radius).
    btScalar margin = 0;
};

// The core of a box, capsule or sphere placed at `pose`; false for any other shape (or one with
// a local scaling), which only Bullet tests.
bool CoreOf(const btCollisionShape& shape, const btTransform& pose, Core& core);

// What a clear-case test found.
enum class Clear { Apart, Overlapping, Near };

// Whether the rounded shapes Bullet's distance test sees (each core grown by its margin) overlap,
// when that is clear by more than kApart; Near otherwise (and for pairs without a test here).
Clear RoundedOverlap(const Core& a, const Core& b);

// Whether the shapes lie more than kApart apart, so that no test of Bullet's finds a touch
// between them: neither the distance tests on the rounded shapes nor the box tests on the boxes
// themselves (a rounded box lies inside its box). False when that is not sure.
bool SurelyApart(const Core& a, const Core& b);

}  // namespace engine::physics_detail
