#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/physics/ModifiableContactPair.h"
#include "engine/scene/Component.h"

namespace game {

// Keeps boxes from catching on the seams between level cubes and on the corners of what they
// slide past: while enabled, it drops the contacts that a "Box"-tagged box makes only along the
// outermost band (`Threshold` wide) of one of its faces. It works through the physics world's
// contact modifiers, which may run on a physics worker thread in the middle of a step; the
// filter then reads only `boxSizeDict`, which is built on the main thread before it subscribes
// and left alone while it is subscribed. Boxes that appear later are filtered only after the
// handler is disabled and enabled again. Distances are world units.
class ContactHandler : public engine::Component {
public:
    // Width of the band along a face's edges in which lone contacts are dropped.
    static constexpr float Threshold = 0.01f;

    // Box width (x) and height (y) in world units by collider InstanceId(), for every "Box"-tagged
    // object with a box collider at the moment of enabling; rebuilt at every enabling and
    // read-only while enabled (the physics thread reads it).
    std::unordered_map<int32_t, glm::vec2> boxSizeDict;

    // Builds `boxSizeDict`, flags the boxes' colliders for modifiable contacts and subscribes.
    void OnEnable() override;
    // Unsubscribes; the boxes keep their flag.
    void OnDisable() override;

    // The contact modifier: filters every pair whose first collider is a known box. Called by the
    // physics world during a step, possibly on a worker thread.
    void ModificationEvent(std::span<engine::ModifiableContactPair> pairs) const;

    // Drops the band contacts of one pair whose first collider is a box `size` wide and high
    // centred on the pair's Position(). `Pair` offers what engine::ModifiableContactPair offers:
    // Position(), ContactCount(), Point(i), Normal(i), IgnoreContact(i). Any thread.
    template <class Pair>
    static void FilterPair(Pair& pair, const glm::vec2& size);

private:
    // The three contact normals the filter looks at; any other contact is left alone.
    enum class Facing { Other, Up, Left, Right };
    static Facing Classify(const glm::vec3& normal);

    int modifierId_ = -1;
};

template <class Pair>
void ContactHandler::FilterPair(Pair& pair, const glm::vec2& size) {
    const int count = pair.ContactCount();
    if (count <= 0)
        return;
    const glm::vec3 position = pair.Position();
    const float left = position.x - size.x * 0.5f + Threshold;
    const float right = position.x + size.x * 0.5f - Threshold;
    const float bottom = position.y - size.y * 0.5f + Threshold;
    const float top = position.y + size.y * 0.5f - Threshold;

    // A class without contacts passes its tests; that does no harm, as it has nothing to drop.
    bool upAllLeft = true, upAllRight = true;
    bool leftAllBottom = true, leftAllTop = true;
    bool rightAllBottom = true, rightAllTop = true;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 point = pair.Point(i);
        switch (Classify(pair.Normal(i))) {
            case Facing::Up:
                upAllLeft = upAllLeft && point.x <= left;
                upAllRight = upAllRight && point.x >= right;
                break;
            case Facing::Left:
                leftAllBottom = leftAllBottom && point.y <= bottom;
                leftAllTop = leftAllTop && point.y >= top;
                break;
            case Facing::Right:
                rightAllBottom = rightAllBottom && point.y <= bottom;
                rightAllTop = rightAllTop && point.y >= top;
                break;
            case Facing::Other:
                break;
        }
    }

    const bool dropUp = upAllLeft || upAllRight;
    const bool dropLeft = leftAllBottom || leftAllTop;
    const bool dropRight = rightAllBottom || rightAllTop;
    for (int i = 0; i < count; ++i) {
        const Facing facing = Classify(pair.Normal(i));
        if ((facing == Facing::Up && dropUp) || (facing == Facing::Left && dropLeft) ||
            (facing == Facing::Right && dropRight))
            pair.IgnoreContact(i);
    }
}

}  // namespace game
