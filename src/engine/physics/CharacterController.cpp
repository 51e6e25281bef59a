#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/scene/Object.h"

namespace engine {

using physics_detail::Impl;
using physics_detail::IsFinite;
using physics_detail::Proxy;
using physics_detail::ToBt;
using physics_detail::ToGlm;

namespace {

constexpr int kSlideSweeps = 5;
constexpr int kDepenetrationRounds = 4;
// Moves shorter than this are not swept, world units.
constexpr float kMinMove = 1e-6f;
// A normal whose y is below this faces down: what it belongs to is above the capsule.
constexpr float kFacingDown = -1e-3f;
// Below this, a sweep meets a surface edge-on: it does not block.
constexpr float kGrazing = 1e-4f;
// How far inside a contact, and from how high, the ray that finds the face under an edge starts.
constexpr float kEdgeProbeInset = 0.01f;
constexpr float kEdgeProbeHeight = 0.05f;
// A push out of an overlap along the free axes alone is taken while the shortest way out has at
// least this much of its direction on them (the push is then at most five times as long).
constexpr float kMinFreeExit = 0.2f;
// A climb is kept over the plain sideways move only when it gets this much farther, world units.
constexpr float kMinStepGain = 1e-4f;
// Beyond the farthest a move can take the capsule, the candidates are gathered this much wider.
constexpr float kGatherSlack = 0.01f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// 1 on the axes the capsule may move along, 0 on the locked ones.
glm::vec3 FreeAxes(const glm::bvec3& locked) {
    return {locked.x ? 0.0f : 1.0f, locked.y ? 0.0f : 1.0f, locked.z ? 0.0f : 1.0f};
}

enum class Pass { Side, Vertical };

// One Move: collide-and-slide of the capsule centre through the world.
class Mover {
public:
    Mover(Impl& impl, CharacterController& controller, Proxy& proxy)
        : impl_(impl),
          proxy_(proxy),
          shape_(static_cast<btConvexShape&>(*proxy.btShape)),
          memo_(Memo(proxy)) {
        // The candidates' storage is borrowed from the world and handed back, so that moves do
        // not allocate (a move started from a hit handler finds it empty and makes its own).
        candidates_.swap(impl.moveCandidates);
        skin_ = std::isfinite(controller.skinWidth) ? std::max(controller.skinWidth, 1e-4f) : 0.02f;
        stepOffset_ =
            std::isfinite(controller.stepOffset) ? std::max(controller.stepOffset, 0.0f) : 0.0f;
        float slope = std::isfinite(controller.slopeLimit)
                          ? std::clamp(controller.slopeLimit, 0.0f, 89.9f)
                          : 45.0f;
        minGroundY_ = std::cos(glm::radians(slope));
        halfHeight_ = proxy.world.height * 0.5f;
        free_ = FreeAxes(controller.lockPosition);
        sweepFilter_.triggers = false;
        sweepFilter_.ignore = &proxy;
        sweepFilter_.ignoreSubtree = &controller.GetTransform();
        sweepFilter_.layerRow = proxy.collidesWith;
        sweepFilter_.ignoreIds = &passIgnored_;
        // Depenetration leaves bodies and other characters alone: they are not pushed around
        // by a capsule that starts inside them, and it is not pushed out of them.
        overlapFilter_ = sweepFilter_;
        overlapFilter_.dynamicBodies = false;
        overlapFilter_.controllers = false;
        overlapFilter_.ignoreIds = nullptr;
    }

    ~Mover() {
        candidates_.clear();
        impl_.moveCandidates.swap(candidates_);
    }
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;

    struct Met {
        Proxy* proxy;
        glm::vec3 point;
        glm::vec3 normal;
        float moveLength;
    };

    glm::vec3 center{0.0f};
    CollisionFlags flags = CollisionFlags::None;
    std::vector<Met> met;

    void Run(const glm::vec3& motion, bool wasGrounded) {
        const glm::vec3 before = center;
        GatherCandidates(before, motion);
        Depenetrate();
        // Pushed out of an overlap, the capsule may reach past what was gathered.
        if (center != before)
            GatherCandidates(before, motion);
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Proxy* a, const Proxy* b) { return a->id < b->id; });
        startBottom_ = center.y - halfHeight_;
        glm::vec3 horizontal(motion.x, 0.0f, motion.z);
        if (glm::length(horizontal) > kMinMove)
            MoveSideways(horizontal, wasGrounded && stepOffset_ > 0.0f);
        if (std::abs(motion.y) > kMinMove)
            center = Slide(center, glm::vec3(0.0f, motion.y, 0.0f), Pass::Vertical);
    }

    // Ground under the capsule: touched by the move, or within two skins below it.
    bool Grounded() {
        if (HasFlag(flags, CollisionFlags::Below))
            return true;
        physics_detail::SweepHit hit;
        passIgnored_.clear();
        return Sweep(center, -kUp * (skin_ * 2.0f + 1e-3f), hit) &&
               Classify(hit, center.y - halfHeight_) == CollisionFlags::Below;
    }

    // Wakes the sleeping bodies the capsule left or reached: from where the move began to
    // where it ended.
    void WakeWhatItTouched(const glm::vec3& from) {
        btVector3 min, max, toMin, toMax;
        shape_.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(from)), min, max);
        shape_.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(center)), toMin, toMax);
        min.setMin(toMin);
        max.setMax(toMax);
        if (Within(min, max)) {
            impl_.WakeAmong(candidates_, min, max);
        } else {
            impl_.WakeAround(min, max);
        }
    }

private:
    // One walk of Bullet's tree for the whole move: everything the capsule can reach from
    // where it starts (and from where it stood before the push out of overlaps), whichever
    // way it slides, climbs or is put down.
    void GatherCandidates(const glm::vec3& before, const glm::vec3& motion) {
        float reach = glm::length(motion) + stepOffset_ + 4.0f * skin_ + kGatherSlack;
        btVector3 min, max, beforeMin, beforeMax;
        shape_.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(center)), min, max);
        shape_.getAabb(btTransform(btQuaternion::getIdentity(), ToBt(before)), beforeMin,
                       beforeMax);
        min -= btVector3(reach, reach, reach);
        max += btVector3(reach, reach, reach);
        min.setMin(beforeMin);
        max.setMax(beforeMax);
        regionMin_ = min;
        regionMax_ = max;
        impl_.Gather(min, max, candidates_);
    }

    bool Within(const btVector3& min, const btVector3& max) const {
        return min.x() >= regionMin_.x() && min.y() >= regionMin_.y() &&
               min.z() >= regionMin_.z() && max.x() <= regionMax_.x() &&
               max.y() <= regionMax_.y() && max.z() <= regionMax_.z();
    }

    bool Sweep(const glm::vec3& from, const glm::vec3& delta, physics_detail::SweepHit& hit) {
        btTransform start(btQuaternion::getIdentity(), ToBt(from));
        btTransform end(btQuaternion::getIdentity(), ToBt(from + delta));
        return impl_.SweepAmong(shape_, start, end, sweepFilter_, candidates_, memo_, hit);
    }

    CollisionFlags Classify(const glm::vec3& normal) const {
        if (normal.y >= minGroundY_ && normal.y > 1e-3f)
            return CollisionFlags::Below;
        if (normal.y < kFacingDown)
            return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    // As Classify, but the rounded bottom of the capsule resting on the edge of a ledge meets it
    // with a steep normal: what counts there is the face under the edge, found by a short ray
    // just inside the contact. Only edges within the step offset above the capsule's bottom
    // (`bottom`) count, or the round would climb ledges higher than a step.
    CollisionFlags Classify(const physics_detail::SweepHit& hit, float bottom) const {
        CollisionFlags kind = Classify(hit.normal);
        if (kind != CollisionFlags::Sides || hit.normal.y <= 1e-3f ||
            hit.point.y > bottom + stepOffset_ + 1e-4f)
            return kind;
        glm::vec3 inward(-hit.normal.x, 0.0f, -hit.normal.z);
        float length = glm::length(inward);
        if (length < 1e-6f)
            return kind;
        glm::vec3 from = hit.point + inward / length * kEdgeProbeInset + kUp * kEdgeProbeHeight;
        glm::vec3 to = from - kUp * (2.0f * kEdgeProbeHeight);
        btCollisionWorld::ClosestRayResultCallback ray(ToBt(from), ToBt(to));
        btCollisionObject* object = hit.proxy->object.get();
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                        btTransform(btQuaternion::getIdentity(), ToBt(to)), object,
                                        object->getCollisionShape(), object->getWorldTransform(),
                                        ray);
        if (ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= minGroundY_)
            return CollisionFlags::Below;
        return kind;
    }

    void Report(const physics_detail::SweepHit& hit, float travelled) {
        for (const Met& known : met)
            if (known.proxy == hit.proxy)
                return;
        met.push_back({hit.proxy, hit.point, hit.normal, travelled});
    }

    // Pushes the capsule out of static and kinematic shapes it overlaps (a platform that rose
    // into it, a capsule that grew), deepest first.
    void Depenetrate() {
        btCollisionObject probe;
        probe.setCollisionShape(proxy_.btShape.get());
        std::vector<physics_detail::OverlapHit> overlaps;
        for (int round = 0; round < kDepenetrationRounds; ++round) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
            overlaps.clear();
            // The gathered candidates hold all the probe can meet while it stays in their region.
            btVector3 min, max;
            shape_.getAabb(probe.getWorldTransform(), min, max);
            if (Within(min, max))
                impl_.OverlapsAmong(probe, overlapFilter_, candidates_, overlaps);
            else
                impl_.Overlaps(probe, overlapFilter_, overlaps);
            const physics_detail::OverlapHit* deepest = nullptr;
            for (const physics_detail::OverlapHit& overlap : overlaps)
                if (!deepest || overlap.distance < deepest->distance)
                    deepest = &overlap;
            if (!deepest || deepest->distance > -1e-4f)
                return;
            // Along the free axes alone the way out of a face is longer by 1 / along.
            glm::vec3 normal = deepest->normal * free_;
            float along = glm::length(normal);
            if (along < kMinFreeExit)
                return;
            center += normal / along * (-deepest->distance / along + skin_ * 0.5f);
        }
    }

    // A grounded move climbs first (StepMove), so that seams and low ledges never catch it. When
    // the climb falls short, the plain sideways move is tried too and the farther one kept: the
    // lifted capsule catches on a ceiling ahead that the capsule itself passes under.
    void MoveSideways(const glm::vec3& horizontal, bool mayStep) {
        glm::vec3 start = center;
        CollisionFlags flagsBefore = flags;
        size_t metBefore = met.size();
        if (!mayStep || !StepMove(horizontal)) {
            center = Slide(start, horizontal, Pass::Side);
            return;
        }
        float stepped = HorizontalDistance(start, center);
        if (stepped >= glm::length(horizontal) - kMinStepGain)
            return;
        glm::vec3 climbed = center;
        CollisionFlags climbedFlags = flags;
        std::vector<Met> climbedMet = met;
        flags = flagsBefore;
        met.resize(metBefore);
        glm::vec3 plain = Slide(start, horizontal, Pass::Side);
        if (HorizontalDistance(start, plain) > stepped + kMinStepGain) {
            center = plain;
            return;
        }
        center = climbed;
        flags = climbedFlags;
        met = std::move(climbedMet);
    }

    static float HorizontalDistance(const glm::vec3& from, const glm::vec3& to) {
        return glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    }

    // A grounded sideways move lifted by the step offset and put down again, so that it climbs
    // ledges up to that height and never catches on the seams of a floor. False when it would
    // land on ground too steep to stand on.
    bool StepMove(const glm::vec3& horizontal) {
        CollisionFlags flagsBefore = flags;
        size_t metBefore = met.size();
        physics_detail::SweepHit hit;
        passIgnored_.clear();
        float raise = stepOffset_;
        if (Sweep(center, kUp * (stepOffset_ + skin_), hit))
            raise = std::max(0.0f, hit.distance - skin_);
        glm::vec3 moved = Slide(center + kUp * raise, horizontal, Pass::Side);
        passIgnored_.clear();
        if (!Sweep(moved, -kUp * (raise + skin_), hit)) {
            center = moved - kUp * raise;
            return true;
        }
        if (Classify(hit, startBottom_) != CollisionFlags::Below) {
            flags = flagsBefore;
            met.resize(metBefore);
            return false;
        }
        center = moved - kUp * std::max(0.0f, hit.distance - skin_ / std::max(hit.normal.y, 0.5f));
        flags |= CollisionFlags::Below;
        Report(hit, raise);
        return true;
    }

    // Collide-and-slide: up to kSlideSweeps sweeps, each stopping a skin short of what it meets
    // and going on with the rest of the motion along that surface (along the crease of two).
    glm::vec3 Slide(glm::vec3 position, const glm::vec3& motion, Pass pass) {
        passIgnored_.clear();
        glm::vec3 remaining = motion;
        glm::vec3 previousNormal{0.0f};
        bool havePrevious = false;
        float travelled = 0.0f;
        for (int sweep = 0; sweep < kSlideSweeps; ++sweep) {
            remaining *= free_;
            float length = glm::length(remaining);
            if (length < kMinMove)
                break;
            glm::vec3 direction = remaining / length;
            physics_detail::SweepHit hit;
            if (!Sweep(position, direction * (length + skin_), hit)) {
                position += remaining;
                break;
            }
            float into = -glm::dot(direction, hit.normal);
            if (into <= kGrazing) {
                // Met edge-on or while leaving it: not in the way for this pass.
                passIgnored_.insert(
                    std::upper_bound(passIgnored_.begin(), passIgnored_.end(), hit.proxy->id),
                    hit.proxy->id);
                continue;
            }
            float travel = std::clamp(hit.distance - skin_ / into, 0.0f, length);
            position += direction * travel;
            travelled += travel;
            remaining -= direction * travel;
            CollisionFlags kind = Classify(hit, startBottom_);
            flags |= kind;
            Report(hit, travelled);

            if (pass == Pass::Vertical && kind == CollisionFlags::Below && remaining.y <= 0.0f)
                break;  // landed: standing ground is not slid down
            glm::vec3 plane = hit.normal;
            if (pass == Pass::Side && kind != CollisionFlags::Below) {
                // Walls and ceilings stop sideways motion without turning it up or down.
                glm::vec3 flat(hit.normal.x, 0.0f, hit.normal.z);
                float flatLength = glm::length(flat);
                if (flatLength < 1e-4f)
                    break;
                plane = flat / flatLength;
            }
            remaining -= glm::dot(remaining, plane) * plane;
            if (havePrevious && glm::dot(remaining, previousNormal) < 0.0f) {
                glm::vec3 crease = glm::cross(previousNormal, plane);
                float creaseLength = glm::length(crease);
                if (creaseLength < 1e-5f)
                    break;
                crease /= creaseLength;
                remaining = crease * glm::dot(remaining, crease);
            }
            if (glm::dot(remaining, motion) <= 0.0f)
                break;  // the rest would turn back
            previousNormal = plane;
            havePrevious = true;
        }
        return position;
    }

    static physics_detail::SweepMemo& Memo(Proxy& proxy) {
        if (!proxy.sweepMemo)
            proxy.sweepMemo = std::make_unique<physics_detail::SweepMemo>();
        return *proxy.sweepMemo;
    }

    Impl& impl_;
    Proxy& proxy_;
    btConvexShape& shape_;
    physics_detail::SweepMemo& memo_;
    float skin_ = 0.02f;
    float stepOffset_ = 0.0f;
    float minGroundY_ = 0.7f;
    float halfHeight_ = 0.9f;
    glm::vec3 free_{1.0f};
    // The bottom of the capsule when the move began, world y.
    float startBottom_ = 0.0f;
    physics_detail::QueryFilter sweepFilter_;
    physics_detail::QueryFilter overlapFilter_;
    std::vector<int32_t> passIgnored_;
    // What the move can reach (GatherCandidates), and the box they were gathered in.
    std::vector<Proxy*> candidates_;
    btVector3 regionMin_{0, 0, 0};
    btVector3 regionMax_{0, 0, 0};
};

}  // namespace

CharacterController::CharacterController() {
    center = glm::vec3(0.0f, 0.9f, 0.0f);
}

Collider::Shape CharacterController::LocalShape() const {
    Shape shape;
    shape.kind = ShapeKind::Capsule;
    shape.center = center;
    shape.radius = radius;
    shape.height = height;
    shape.upright = true;
    return shape;
}

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    if (!IsActiveAndEnabled() || !physics_)
        return CollisionFlags::None;
    if (!IsFinite(displacement)) {
        Log::Error(GetObject().Path() +
                   ": CharacterController.Move: ignored a non-finite displacement");
        return CollisionFlags::None;
    }
    Impl& impl = physics_->Internals();
    // A resize (crouching) applies to this very move.
    if (proxy_ && !proxy_->needsBuild && impl.FieldsDiffer(*proxy_)) {
        proxy_->needsBuild = true;
        impl.Queue(*proxy_);
    }
    impl.Sync();
    Proxy* proxy = proxy_;
    if (!proxy || !proxy->inWorld)
        return CollisionFlags::None;

    Transform& transform = GetTransform();
    glm::vec3 start = transform.Position();
    if (!IsFinite(start))
        return CollisionFlags::None;
    Mover mover(impl, *this, *proxy);
    mover.center = start + proxy->world.offset;
    mover.Run(displacement * FreeAxes(lockPosition), grounded_);
    grounded_ = mover.Grounded();
    flags_ = mover.flags;
    mover.WakeWhatItTouched(start + proxy->world.offset);

    glm::vec3 end = mover.center - proxy->world.offset;
    impl.placing = proxy;
    transform.SetPosition(end);
    impl.placing = nullptr;
    impl.PlaceAt(*proxy, btTransform(btQuaternion::getIdentity(), ToBt(mover.center)), true, false);
    impl.RecordTransform(*proxy);
    float seconds = Time::DeltaTime();
    velocity_ = seconds > 0.0f ? (end - start) / seconds : glm::vec3(0.0f);

    // Hits go out after the move, so handlers see the controller where it ended.
    if (!mover.met.empty()) {
        struct Pending {
            Ref<Collider> collider;
            Mover::Met met;
        };
        std::vector<Pending> pending;
        for (const Mover::Met& met : mover.met)
            pending.push_back({Ref<Collider>(met.proxy->collider), met});
        std::vector<Ref<Component>> receivers;
        for (const auto& component : GetObject().Components())
            receivers.emplace_back(component.get());
        float length = glm::length(displacement);
        glm::vec3 direction = length > 0.0f ? displacement / length : glm::vec3(0.0f);
        for (const Pending& entry : pending) {
            for (const Ref<Component>& ref : receivers) {
                Collider* collider = entry.collider.Get();
                Component* receiver = ref.Get();
                if (!collider)
                    break;
                if (!receiver || !receiver->IsActiveAndEnabled())
                    continue;
                ControllerHit hit;
                hit.controller = this;
                hit.collider = collider;
                hit.object = &collider->GetObject();
                hit.rigidBody = collider->AttachedRigidBody();
                hit.point = entry.met.point;
                hit.normal = entry.met.normal;
                hit.moveDirection = direction;
                hit.moveLength = entry.met.moveLength;
                receiver->OnControllerColliderHit(hit);
            }
        }
    }
    return flags_;
}

void CharacterController::OnDisable() {
    grounded_ = false;
    flags_ = CollisionFlags::None;
    velocity_ = glm::vec3(0.0f);
    Collider::OnDisable();
}

void CharacterController::DumpState(nlohmann::json& state) const {
    state["isGrounded"] = grounded_;
    state["collisionFlags"] = static_cast<uint32_t>(flags_);
}

}  // namespace engine
