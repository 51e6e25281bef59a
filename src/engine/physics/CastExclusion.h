#pragma once

namespace engine {

class Transform;

// What a box cast leaves out besides the colliders it starts in: the colliders of one object (a
// mover's own shapes) and, with `descendants`, those of every object under it too (what the mover
// carries). Leaves nothing out by default. A plain value; the transform is not kept.
struct CastExclusion {
    const Transform* object = nullptr;
    bool descendants = false;
};

}  // namespace engine
