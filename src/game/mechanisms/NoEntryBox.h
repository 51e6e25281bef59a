#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/physics/Bounds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class BoxCollider;
}  // namespace engine

namespace game {

// A region of the level where the switch box must not land when it trades places with a player
// character. At start the region is taken from `boxCollider`'s world bounds and the collider is
// disabled, so the region takes no part in physics and stays put even when the geometry turns.
// The movement manager asks each region whether a proposed box position lies inside
// (ContainsPoint) and, for the first that says yes, takes its corrected position (ModifiedPoint)
// and its `becomeKinematic`. Positions are world units. Main thread only.
class NoEntryBox : public engine::Component {
public:
    // Which coordinate of a point inside the region the correction replaces.
    enum class Direction {
        // The x coordinate becomes `modifiedBoxX`.
        Horizontal = 0,
        // The y coordinate becomes `modifiedBoxY`.
        Vertical = 1,
    };

    // Which coordinate ModifiedPoint replaces; authored, default Vertical.
    Direction direction = Direction::Vertical;
    // The collider that outlines the region; authored and required (a region without one is
    // reported at start and never contains anything).
    engine::Ref<engine::BoxCollider> boxCollider;
    // World x given to a point inside a Horizontal region; authored.
    float modifiedBoxX = 0.0f;
    // World y given to a point inside a Vertical region; authored.
    float modifiedBoxY = 0.0f;
    // The region in world space, captured from `boxCollider` at start. Until then, and for a
    // region without a collider, the region holds no point.
    engine::Bounds bounds;
    // Whether a box placed by this region is frozen (its rigid body made kinematic); authored.
    bool becomeKinematic = false;

    // Whether the world point lies in the region, faces included.
    virtual bool ContainsPoint(const glm::vec3& point) const;
    // The world point corrected on one axis when it lies in the region, else unchanged.
    virtual glm::vec3 ModifiedPoint(const glm::vec3& point) const;

    // Captures the region and takes its collider out of physics; a region without a collider
    // is reported and left empty.
    void Start() override;
    void DumpState(nlohmann::json& state) const override;

protected:
    // Whether `boxCollider` is set; logs an error naming the object and the field when not.
    bool CheckCollider() const;

private:
    // Set at start when `bounds` holds a captured region.
    bool hasBounds_ = false;
};

}  // namespace game

namespace engine {

template <>
struct EnumNames<game::NoEntryBox::Direction> {
    static constexpr std::array<std::string_view, 2> names = {"Horizontal", "Vertical"};
};

}  // namespace engine
