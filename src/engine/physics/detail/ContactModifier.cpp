/*
 * Shows the step's contact points to the subscribed modifiers and takes out of Bullet's manifolds
 * those they mark as ignored. Contacts are copied into pairs, sorted by collider id, handed to
 * each modifier in turn, then written back.
 */
#include <algorithm>

#include "engine/physics/ModifiableContactPair.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine::physics_detail {
namespace {

// The position of the object whose shape sits at `pose`.
glm::vec3 BodyPosition(const Proxy& proxy, const btTransform& pose) {
    // The offset turns with the shape unless it is upright. With offset (0, 1, 0), a pose at (5,
    // 2, 0) turned 90 degrees about z gives the offset (-1, 0, 0) and the position (6, 2, 0).
    glm::vec3 offset = proxy.world.upright ? proxy.world.offset
                                           : ToGlm(pose.getBasis() * ToBt(proxy.world.offset));
    return ToGlm(pose.getOrigin()) - offset;
}

}  // namespace

void ContactModifier::Run(Impl& impl) {
    if (impl.modifiers.empty())
        return;
    btDispatcher& dispatcher = *impl.world->getDispatcher();
    std::vector<ModifiableContactPair>& pairs = impl.pairs;
    size_t count = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, even if the shapes do not
        // touch.
        if (points == 0)
            continue;
        const Proxy* a = ProxyOf(manifold->getBody0());
        const Proxy* b = ProxyOf(manifold->getBody1());
        // The flag is read as it stands: setting it needs no rebuild, even on a static collider.
        bool aFlagged = a && a->collider->modifiableContacts;
        bool bFlagged = b && b->collider->modifiableContacts;
        if (!a || !b || (!aFlagged && !bFlagged))
            continue;
        // Which body Bullet calls body0 depends on history: present the flagged one first.
        bool swap = !(aFlagged && (!bFlagged || a->id < b->id));
        // With both flagged the lower id goes first: ids 7 and 3 are presented as 3, 7.
        const Proxy& first = swap ? *b : *a;
        const Proxy& second = swap ? *a : *b;
        // The list is reused between steps and never shrinks here; only the first `count` entries
        // belong to this step. It grows before the reference below is taken, since growing may
        // move the entries.
        if (count == pairs.size())
            pairs.emplace_back();
        ModifiableContactPair& pair = pairs[count++];
        pair.colliderId_ = first.id;
        pair.otherColliderId_ = second.id;
        pair.position_ = BodyPosition(
            first, (swap ? manifold->getBody1() : manifold->getBody0())->getWorldTransform());
        pair.otherPosition_ = BodyPosition(
            second, (swap ? manifold->getBody0() : manifold->getBody1())->getWorldTransform());
        pair.manifold_ = manifold;
        pair.order_[0] = static_cast<uint64_t>(first.id);
        pair.order_[1] = static_cast<uint64_t>(second.id);
        pair.points_.clear();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // The normal lies on body1 and points towards body0.
            btVector3 normal = swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
            // Halfway between the two surface points. The normal, flipped on a swap, points
            // towards the first collider.
            glm::vec3 where =
                ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
            pair.points_.push_back({where, ToGlm(normal), point.getDistance(), false, p});
        }
    }
    if (count == 0)
        return;
    std::sort(pairs.begin(), pairs.begin() + static_cast<std::ptrdiff_t>(count),
              [](const ModifiableContactPair& x, const ModifiableContactPair& y) {
                  // By first id, then second: (2, 9) comes before (3, 1), whatever order Bullet
                  // lists its manifolds in.
                  return x.order_[0] != y.order_[0] ? x.order_[0] < y.order_[0]
                                                    : x.order_[1] < y.order_[1];
              });
    std::span<ModifiableContactPair> view(pairs.data(), count);
    for (const Impl::ModifierEntry& entry : impl.modifiers) {
        // An entry whose owner is gone is passed over, not erased.
        if (entry.tracked && entry.life.expired())
            continue;
        entry.call(view);
    }
    for (ModifiableContactPair& pair : view) {
        // Only the ignored flags travel back. With points 1 and 3 of four ignored, 3 goes first,
        // then 2 fills the gap at 1; in rising order, 3 would move into slot 1 and index 3 would
        // no longer exist.
        auto* manifold = static_cast<btPersistentManifold*>(pair.manifold_);
        // Removing swaps the last point into the gap, so go from the highest index down.
        for (auto it = pair.points_.rbegin(); it != pair.points_.rend(); ++it)
            if (it->ignored)
                manifold->removeContactPoint(it->manifoldIndex);
    }
}

}  // namespace engine::physics_detail
