/*
 * Keeps a tree of placements and works out world values from local ones on demand. Only local
 * position, rotation and scale are kept as the source; a setter given world values first converts
 * them through the parent. A change goes through Invalidate, which marks the whole subtree dirty,
 * raises the versions and tells the listeners, while a matrix is rebuilt only when LocalToWorld is
 * next called. SetParent changes the parent link and the child or root lists together.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/TransformListener.h"
#include "engine/scene/World.h"

namespace engine {

// The rightmost factor acts first, so a vector is turned about z, then x, then y. With (90, 90,
// 0), forward (0, 0, 1) is pitched to (0, -1, 0), which the turn about y then leaves alone.
glm::quat EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 radians = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(radians.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(radians.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    float yaw = 0, pitch = 0, roll = 0;
    // The outputs come in the order y, x, z and are put back as x, y, z on the next line; the
    // order must match the product in EulerToQuat for the two to be inverses.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), yaw, pitch, roll);
    glm::vec3 degrees = glm::degrees(glm::vec3(pitch, yaw, roll));
    // Keep dumps free of "-0" so equal placements print equally.
    for (int i = 0; i < 3; ++i)
        if (degrees[i] == 0.0f)
            degrees[i] = 0.0f;
    return degrees;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    Invalidate();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    Invalidate();
}

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    Invalidate();
}

void Transform::SetLocalPose(const glm::vec3& position, const glm::quat& rotation,
                             const glm::vec3& scale) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    localScale_ = scale;
    Invalidate();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(localRotation_);
}

const glm::mat4& Transform::LocalToWorld() const {
    if (worldDirty_) {
        // Read right to left: a point is scaled, then rotated, then moved. The parent answers from
        // its own cache, so under a clean parent only one further product is needed.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
        worldDirty_ = false;
    }
    return localToWorld_;
}

glm::vec3 Transform::Position() const {
    if (!parent_)
        return localPosition_;
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    if (!parent_)
        return localRotation_;
    return glm::normalize(parent_->Rotation() * localRotation_);
}

glm::vec3 Transform::LossyScale() const {
    if (!parent_)
        return localScale_;
    return parent_->LossyScale() * localScale_;
}

void Transform::SetPosition(const glm::vec3& position) {
    if (!parent_) {
        SetLocalPosition(position);
        return;
    }
    // Undoes the parent's full matrix, scale included: under an unrotated parent at (10, 0, 0)
    // with scale 2, world (14, 0, 0) becomes local (2, 0, 0).
    SetLocalPosition(glm::vec3(parent_->WorldToLocal() * glm::vec4(position, 1.0f)));
}

void Transform::SetRotation(const glm::quat& rotation) {
    if (!parent_) {
        SetLocalRotation(rotation);
        return;
    }
    SetLocalRotation(glm::inverse(parent_->Rotation()) * rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& localPoint) const {
    return glm::vec3(LocalToWorld() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& worldPoint) const {
    return glm::vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& localDirection) const {
    return Rotation() * localDirection;
}

// The walk starts at this transform, so it counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::FindChild(std::string_view name) const {
    for (Transform* child : children_)
        if (child->owner_.Name() == name)
            return child;
    return nullptr;
}

// A staged object without a parent is not yet among the roots; the search then fails and the
// result is the length of the list.
size_t Transform::SiblingIndex() const {
    const std::vector<Transform*>& siblings =
        parent_ ? parent_->children_ : owner_.GetWorld().RootTransforms();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<size_t>(it - siblings.begin());
}

bool Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_)
        return true;
    if (parent && parent->IsChildOf(*this))
        return false;
    // World values must be read before the detach, which clears parent_ and would turn them into
    // local ones.
    glm::vec3 worldPosition = Position();
    glm::quat worldRotation = Rotation();
    glm::vec3 worldScale = LossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        owner_.GetWorld().AddRoot(*this);
    }
    if (keepWorld) {
        if (parent) {
            localPosition_ = glm::vec3(parent->WorldToLocal() * glm::vec4(worldPosition, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            glm::vec3 parentScale = parent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3. An axis the parent flattens
            // to 0 cannot be recovered, so it gets 0 instead of a division by zero.
            for (int i = 0; i < 3; ++i)
                localScale_[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : 0.0f;
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    Invalidate();
    owner_.OnParentChanged();
    return true;
}

void Transform::DetachFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        owner_.GetWorld().RemoveRoot(*this);
    }
}

// The flag is set before the listeners run, so one that reads this transform's matrix gets the new
// placement. Children already dirty are not skipped, because their versions and listeners must
// register this change too.
void Transform::Invalidate() {
    worldDirty_ = true;
    ++version_;
    NotifyListeners();
    for (Transform* child : children_)
        child->Invalidate();
}

void Transform::AddListener(TransformListener& listener) {
    listeners_.push_back(&listener);
}

void Transform::RemoveListener(TransformListener& listener) {
    std::erase(listeners_, &listener);
}

void Transform::NotifyListeners() {
    for (TransformListener* listener : listeners_)
        listener->TransformChanged(*this);
}

}  // namespace engine
