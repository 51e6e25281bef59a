#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

namespace physics_detail {
struct ContactModifier;
}

// The contacts of one pair of colliders in the step being simulated, handed to contact
// modifiers (PhysicsWorld::AddContactModifier) after the narrow phase and before the solver. The
// first collider is always one flagged with modifiableContacts (the one created first when both
// are); normals point towards it. A modifier may ignore single contacts: the solver then does not
// see them in this step. Handed out by reference for the duration of the call only; it may be
// read and changed from the physics worker thread that calls the modifier.
class ModifiableContactPair {
public:
    // InstanceId() of the first collider.
    int32_t ColliderInstanceId() const { return colliderId_; }
    // InstanceId() of the second collider.
    int32_t OtherColliderInstanceId() const { return otherColliderId_; }
    // World position of the first collider's body (its object's position), world units.
    glm::vec3 Position() const { return position_; }
    // World position of the second collider's body.
    glm::vec3 OtherPosition() const { return otherPosition_; }

    // Number of contacts in the pair (indices 0..ContactCount()-1).
    int ContactCount() const { return static_cast<int>(points_.size()); }
    // World point of a contact.
    glm::vec3 Point(int index) const { return points_[index].point; }
    // Unit normal of a contact, pointing towards the first collider.
    glm::vec3 Normal(int index) const { return points_[index].normal; }
    // Signed distance between the surfaces at a contact, world units (negative: overlapping).
    float Separation(int index) const { return points_[index].separation; }
    // Removes a contact from this step's solver input.
    void IgnoreContact(int index) { points_[index].ignored = true; }
    bool IsIgnored(int index) const { return points_[index].ignored; }

private:
    friend struct physics_detail::ContactModifier;

    struct Contact {
        glm::vec3 point;
        glm::vec3 normal;
        float separation;
        bool ignored;
        int manifoldIndex;
    };

    int32_t colliderId_ = 0;
    int32_t otherColliderId_ = 0;
    glm::vec3 position_{0.0f};
    glm::vec3 otherPosition_{0.0f};
    std::vector<Contact> points_;
    void* manifold_ = nullptr;
    uint64_t order_[2] = {0, 0};
};

}  // namespace engine
