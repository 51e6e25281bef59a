#pragma once

namespace engine {

class Transform;

// Hears of a change to where an object is, at the moment it happens: its world placement (moved,
// turned or scaled by itself or through a parent) or its layer. The physics layer keeps its
// simulation in step this way, touching only what changed. The call must not change the scene;
// the listener is not owned by the transform and removes itself before it goes.
class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void TransformChanged(Transform& transform) = 0;
};

}  // namespace engine
