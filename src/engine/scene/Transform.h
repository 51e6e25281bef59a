#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;
class TransformListener;

// An object's placement: local position, rotation and scale relative to its parent, and the
// ordered list of its children. World values are computed from the parent chain and cached.
// Units are world units; Euler angles are degrees built as qy * qx * qz (DESIGN.md section 3).
// Owned by its Object; parent and children are non-owning links kept consistent by SetParent.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return owner_; }

    glm::vec3 LocalPosition() const { return localPosition_; }
    glm::quat LocalRotation() const { return localRotation_; }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);
    // All three at once: the children and listeners hear of it once (an animated model's parts
    // are posed every frame).
    void SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    // Local rotation from authored Euler angles in degrees.
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // The product of the scales up the chain; exact unless a parent is rotated and scaled
    // unevenly, which no shipped scene does.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // World rotation as Euler angles in degrees (x, y, z), each in [-180, 180].
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    // Local-to-world matrix.
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& localPoint) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& worldPoint) const;
    // Rotates a direction by the world rotation (no scale).
    glm::vec3 TransformDirection(const glm::vec3& localDirection) const;
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
    // Moves by a world-space offset.
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }

    // The parent, or null at the top level.
    Transform* Parent() const { return parent_; }
    // Reparents to `parent` (null: the top level), appended as its last child. With keepWorld the
    // world placement stays and the local values change; otherwise the local values stay.
    // A parent inside this transform's own subtree is refused (returns false).
    bool SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Transform* Child(size_t index) const { return children_[index]; }
    // The direct child with this name, or null.
    Transform* FindChild(std::string_view name) const;
    // Position among the parent's children (or the scene's top-level objects).
    size_t SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Grows by one each time the world placement changes, by this transform or a parent; lets
    // systems (physics) notice moves made by hand.
    uint64_t Version() const { return version_; }

    // Listeners hear of every change of this transform's world placement and of its object's
    // layer (see TransformListener); not owned, each removes itself before it goes.
    void AddListener(TransformListener& listener);
    void RemoveListener(TransformListener& listener);
    // Tells the listeners of a change that is not a move (the object's layer).
    void NotifyListeners();

private:
    friend class Object;
    friend class World;
    void Invalidate();
    void DetachFromParent();

    Object& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 localToWorld_{1.0f};
    mutable bool worldDirty_ = true;
    uint64_t version_ = 0;
    std::vector<TransformListener*> listeners_;
};

// Builds a rotation from Euler angles in degrees as qy * qx * qz.
glm::quat EulerToQuat(const glm::vec3& degrees);
// The Euler angles in degrees of a rotation, the inverse of EulerToQuat.
glm::vec3 QuatToEuler(const glm::quat& rotation);

}  // namespace engine
