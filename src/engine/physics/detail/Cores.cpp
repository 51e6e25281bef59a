#include "engine/physics/detail/Cores.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::physics_detail {
namespace {

// Below this, an entry of the rotation between two boxes counts as zero and above 1 minus it as
// one: their faces are parallel. The boxes' extents in each other's frame are then off by this
// share of their size at most, far below kApart.
constexpr btScalar kParallel = 1e-5f;

btScalar Square(btScalar value) {
    return value * value;
}

// Squared distance from a point to the box of half extents `half` about the origin.
btScalar PointBoxDistance2(const btVector3& point, const btVector3& half) {
    btScalar sum = 0;
    for (int axis = 0; axis < 3; ++axis)
        sum += Square(std::max(btScalar(0), std::abs(point[axis]) - half[axis]));
    return sum;
}

// Distance from the segment p0-p1 to the box of half extents `half` about the origin. The
// squared distance along the segment is convex and, between the places where the segment
// crosses a face's plane, one quadratic: its least value on each such piece is the answer's
// candidate.
btScalar SegmentBoxDistance(const btVector3& p0, const btVector3& p1, const btVector3& half) {
    const btVector3 along = p1 - p0;
    btScalar cuts[8];
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int axis = 0; axis < 3; ++axis) {
        if (along[axis] == 0)
            continue;
        for (btScalar plane : {-half[axis], half[axis]}) {
            btScalar t = (plane - p0[axis]) / along[axis];
            if (!(t > 0 && t < 1))
                continue;
            // Kept in order as they come (eight at most).
            int at = count++;
            for (; at > 1 && cuts[at - 1] > t; --at)
                cuts[at] = cuts[at - 1];
            cuts[at] = t;
        }
    }
    btScalar best = BT_LARGE_FLOAT;
    for (int piece = 0; piece + 1 < count; ++piece) {
        const btScalar t0 = cuts[piece];
        const btScalar t1 = cuts[piece + 1];
        const btScalar middle = (t0 + t1) * btScalar(0.5);
        btScalar pull = 0, weight = 0;
        for (int axis = 0; axis < 3; ++axis) {
            btScalar x = p0[axis] + middle * along[axis];
            btScalar face = 0;
            if (x > half[axis])
                face = half[axis];
            else if (x < -half[axis])
                face = -half[axis];
            else
                continue;
            pull += (face - p0[axis]) * along[axis];
            weight += along[axis] * along[axis];
        }
        btScalar t = weight > 0 ? std::clamp(pull / weight, t0, t1) : t0;
        best = std::min(best, PointBoxDistance2(p0 + along * t, half));
    }
    return std::sqrt(best);
}

// The distance between two boxes whose faces are parallel (`exact` set), or else a lower bound
// of it: the largest gap between them along the 15 axes that separate two boxes when anything
// does. `cores` picks the cores' half extents, or the boxes' own.
btScalar BoxBoxDistance(const Core& a, const Core& b, bool cores, bool& exact) {
    const btVector3& halfA = cores ? a.half : a.sharpHalf;
    const btVector3& halfB = cores ? b.half : b.sharpHalf;
    const btMatrix3x3 rotation = a.pose.getBasis().transposeTimes(b.pose.getBasis());
    bool parallel = true;
    for (int row = 0; row < 3 && parallel; ++row) {
        int ones = 0;
        for (int column = 0; column < 3; ++column) {
            btScalar entry = std::abs(rotation[row][column]);
            if (entry > 1 - kParallel)
                ++ones;
            else if (entry > kParallel)
                parallel = false;
        }
        parallel = parallel && ones == 1;
    }
    exact = parallel;
    if (parallel) {
        // In a's frame b is a box about its centre, of the extents below; their distance is
        // the length of the gaps on the three axes.
        const btVector3 center = a.pose.invXform(b.pose.getOrigin());
        btScalar sum = 0;
        for (int row = 0; row < 3; ++row) {
            btScalar extent = std::abs(rotation[row][0]) * halfB.x() +
                              std::abs(rotation[row][1]) * halfB.y() +
                              std::abs(rotation[row][2]) * halfB.z();
            sum += Square(std::max(btScalar(0), std::abs(center[row]) - halfA[row] - extent));
        }
        return std::sqrt(sum);
    }
    const btMatrix3x3& basisA = a.pose.getBasis();
    const btMatrix3x3& basisB = b.pose.getBasis();
    const btVector3 between = b.pose.getOrigin() - a.pose.getOrigin();
    btScalar lower = 0;
    auto gapAlong = [&](btVector3 axis) {
        btScalar length = axis.length();
        if (length < btScalar(1e-6))
            return;
        axis /= length;
        btScalar reach = 0;
        for (int i = 0; i < 3; ++i)
            reach += halfA[i] * std::abs(axis.dot(basisA.getColumn(i))) +
                     halfB[i] * std::abs(axis.dot(basisB.getColumn(i)));
        lower = std::max(lower, std::abs(axis.dot(between)) - reach);
    };
    for (int i = 0; i < 3; ++i) {
        gapAlong(basisA.getColumn(i));
        gapAlong(basisB.getColumn(i));
        for (int j = 0; j < 3; ++j)
            gapAlong(basisA.getColumn(i).cross(basisB.getColumn(j)));
    }
    return lower;
}

// The distance from a box's core (or the box itself) to the core of a segment or a point.
btScalar BoxRoundDistance(const Core& box, const Core& other, bool cores) {
    const btVector3& half = cores ? box.half : box.sharpHalf;
    const btVector3 a = box.pose.invXform(other.a);
    if (other.kind == Core::Kind::Point)
        return std::sqrt(PointBoxDistance2(a, half));
    return SegmentBoxDistance(a, box.pose.invXform(other.b), half);
}

// Whether the pair has a test here; puts the box first.
bool Ordered(const Core*& a, const Core*& b) {
    if (b->kind == Core::Kind::Box && a->kind != Core::Kind::Box)
        std::swap(a, b);
    return a->kind == Core::Kind::Box;
}

}  // namespace

bool CoreOf(const btCollisionShape& shape, const btTransform& pose, Core& core) {
    if (shape.getLocalScaling() != btVector3(1, 1, 1))
        return false;
    core.pose = pose;
    core.margin = shape.getMargin();
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            core.kind = Core::Kind::Box;
            core.half = box.getHalfExtentsWithoutMargin();
            core.sharpHalf = box.getHalfExtentsWithMargin();
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            btVector3 axis =
                pose.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
            core.kind = Core::Kind::Segment;
            core.a = pose.getOrigin() - axis;
            core.b = pose.getOrigin() + axis;
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            core.kind = Core::Kind::Point;
            core.a = pose.getOrigin();
            return true;
        default:
            return false;
    }
}

Clear RoundedOverlap(const Core& first, const Core& second) {
    const Core* a = &first;
    const Core* b = &second;
    if (!Ordered(a, b))
        return Clear::Near;
    // Bullet's test: the cores closer than the two margins together.
    const btScalar reach = a->margin + b->margin;
    bool exact = true;
    btScalar distance = b->kind == Core::Kind::Box ? BoxBoxDistance(*a, *b, true, exact)
                                                   : BoxRoundDistance(*a, *b, true);
    if (distance > reach + kApart)
        return Clear::Apart;
    if (exact && distance < reach - kApart)
        return Clear::Overlapping;
    return Clear::Near;
}

bool SurelyApart(const Core& first, const Core& second) {
    const Core* a = &first;
    const Core* b = &second;
    if (!Ordered(a, b))
        return false;
    bool exact = true;
    btScalar distance = b->kind == Core::Kind::Box ? BoxBoxDistance(*a, *b, false, exact)
                                                   : BoxRoundDistance(*a, *b, false) - b->margin;
    return distance > kApart;
}

}  // namespace engine::physics_detail
