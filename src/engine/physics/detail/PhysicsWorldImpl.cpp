#include "engine/physics/detail/PhysicsWorldImpl.h"

#include <algorithm>

#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/scene/Object.h"

namespace engine::physics_detail {
namespace {

// Bullet's default margin, kept smaller on thin boxes so their corners stay square.
constexpr float kBoxMargin = 0.04f;
// Bullet multiplies the frictions of two shapes: 0.6 between any two colliders.
const float kFriction = std::sqrt(0.6f);
// Bullet's pools of contact manifolds and collision algorithms, made once for the engine's life
// (Bullet writes through every slot as it makes a pool: 512 of each took 0.2 ms of start-up, 64
// take 0.03 ms). The busiest level has 7 manifolds and 18 broad-phase pairs at once, and a busier
// world goes on with ordinary allocations. Bullet's defaults (4,096 of each) cost a few
// megabytes of memset at every world.
constexpr int kManifoldPool = 64;
constexpr int kAlgorithmPool = 64;
// A dynamic body rests (and after two seconds of rest sleeps with its island) below these
// speeds, units and radians per second; Bullet's defaults would put a slowly sliding box to
// sleep. Whatever changes around a sleeping body wakes it (Impl::WakeAround).
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.05f;
// How far beyond a shape's box waking reaches: Bullet keeps contacts up to its breaking
// threshold apart, and boxes are rounded by their margin.
constexpr float kWakeMargin = 0.06f;
// Holes left in the proxy list before it is compacted.
constexpr size_t kMinHolesToCompact = 64;
// Bullet files standing shapes into its tree one by one as they settle, which makes a lopsided
// tree that every query and every moving shape then walks (at sixteen levels' worth of boxes,
// 180 deep). After a batch of this many standing shapes the tree is rebuilt balanced, once they
// have settled into it (Bullet moves a shape there two steps after it last moved).
constexpr int kStandingBatch = 32;
constexpr int kStepsToSettle = 3;

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& shape) {
    switch (shape.kind) {
        case Collider::ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
            // The margin is a fifth of the smallest half extent, capped at 0.04: a half extent of
            // 0.1 gives 0.02, and 0.2 or more gives 0.04.
            float smallest =
                std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
            box->setMargin(std::min(kBoxMargin, smallest * 0.2f));
            return box;
        }
        case Collider::ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(shape.radius);
        case Collider::ShapeKind::Capsule:
            // Bullet wants the distance between the two cap centres, not the full height: height 2
            // with radius 0.5 passes 1.
            return std::make_unique<btCapsuleShape>(shape.radius,
                                                    shape.height - 2.0f * shape.radius);
    }
    return nullptr;
}

float SmallestHalfSize(const WorldShape& shape) {
    switch (shape.kind) {
        case Collider::ShapeKind::Box:
            return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
        case Collider::ShapeKind::Sphere:
        case Collider::ShapeKind::Capsule:
            return shape.radius;
    }
    return shape.radius;
}

BodySettings SettingsOf(const RigidBody& body) {
    BodySettings settings;
    settings.mass = body.mass;
    settings.kinematic = body.isKinematic;
    settings.gravity = body.useGravity;
    settings.drag = body.drag;
    settings.angularDrag = body.angularDrag;
    settings.lockPosition = body.lockPosition;
    settings.lockRotation = body.lockRotation;
    return settings;
}

float Fraction(float value) {
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(value > 0.0f))
        return 0.0f;
    return std::min(value, 1.0f);
}

// The comparison is exact: the smallest difference counts as a move.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

// The object pose that puts a shape's centre at `pose`.
void ObjectPose(const WorldShape& shape, const btTransform& pose, glm::vec3& position,
                glm::quat& rotation) {
    // An upright shape ignores the object's rotation, so the pose handed back is unrotated and the
    // offset stays along the world axes.
    rotation = shape.upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : ToGlm(pose.getRotation());
    glm::vec3 offset = shape.upright ? shape.offset : rotation * shape.offset;
    position = ToGlm(pose.getOrigin()) - offset;
}

}  // namespace

void Proxy::TransformChanged(Transform&) {
    if (impl->placing != this)
        impl->Queue(*this);
}

Impl::Impl(const Project& settings) : project(settings) {
    gravity = project.Gravity();
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(sizes);
    CreateWorld();
}

Impl::~Impl() {
    for (auto& proxy : proxies) {
        if (!proxy)
            continue;
        RemoveFromWorld(*proxy, false);
        proxy->transform->RemoveListener(*proxy);
        proxy->collider->physics_ = nullptr;
        proxy->collider->proxy_ = nullptr;
        if (proxy->body)
            proxy->body->proxy_ = nullptr;
    }
    proxies.clear();
    for (RigidBody* body : bodies)
        body->physics_ = nullptr;
    DestroyWorld();
    configuration.reset();
}

void Impl::CreateWorld() {
    dispatcher = std::make_unique<Dispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<StepWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                        configuration.get());
    world->setGravity(ToBt(gravity));
    // Pair order must not depend on what was added and removed before (see PHYSICS-NOTES).
    world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Static colliders keep their boxes; everything that moves is updated by hand or is active.
    world->setForceUpdateAllAabbs(false);
    pairFilter = std::make_unique<PairFilter>();
    ghostCallback = std::make_unique<btGhostPairCallback>();
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    cache->setOverlapFilterCallback(pairFilter.get());
    cache->setInternalGhostPairCallback(ghostCallback.get());
}

void Impl::DestroyWorld() {
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    pairFilter.reset();
    ghostCallback.reset();
}

uint32_t Impl::LayerRow(int layer) const {
    uint32_t row = 0;
    for (int other = 0; other < 32; ++other)
        if (project.LayersCollide(layer, other))
            row |= 1u << other;
    return row;
}

Proxy* Impl::Add(Collider& collider) {
    auto proxy = std::make_unique<Proxy>();
    proxy->impl = this;
    proxy->collider = &collider;
    proxy->transform = &collider.GetTransform();
    proxy->controller = dynamic_cast<CharacterController*>(&collider);
    proxy->id = collider.InstanceId();
    proxy->order = nextOrder++;
    proxy->slot = proxies.size();
    Proxy* added = proxy.get();
    proxies.push_back(std::move(proxy));
    collider.proxy_ = added;
    added->transform->AddListener(*added);
    Queue(*added);
    // A new solid collider may change which shape an object's body uses.
    ObjectChanged(collider.GetObject());
    return added;
}

void Impl::Remove(Collider& collider, bool sendExits) {
    Proxy* proxy = collider.proxy_;
    if (!proxy)
        return;
    collider.proxy_ = nullptr;
    if (proxy->body)
        proxy->body->proxy_ = nullptr;
    proxy->transform->RemoveListener(*proxy);
    if (proxy->queued)
        std::erase(dirty, proxy);
    RemoveFromWorld(*proxy);
    std::vector<TriggerEvent> exits;
    CollectExits(*proxy, exits);
    DropFromLists(*proxy);
    std::unique_ptr<Proxy> owned = std::move(proxies[proxy->slot]);
    ++holes;
    if (holes >= kMinHolesToCompact && holes * 2 >= proxies.size()) {
        std::erase(proxies, nullptr);
        for (size_t slot = 0; slot < proxies.size(); ++slot)
            proxies[slot]->slot = slot;
        holes = 0;
    }
    ObjectChanged(collider.GetObject());
    if (sendExits)
        DispatchEvents(exits);
}

void Impl::Queue(Proxy& proxy) {
    if (proxy.queued)
        return;
    proxy.queued = true;
    dirty.push_back(&proxy);
}

void Impl::ObjectChanged(const Object& object) {
    for (Collider* collider : object.GetComponents<Collider>()) {
        Proxy* proxy = collider->proxy_;
        if (!proxy)
            continue;
        proxy->needsBuild = true;
        if (proxy->body)
            proxy->body->proxy_ = nullptr;
        proxy->body = nullptr;
        Queue(*proxy);
    }
}

RigidBody* Impl::PrimaryBodyFor(const Proxy& proxy) const {
    if (proxy.controller || proxy.collider->isTrigger)
        return nullptr;
    const Object& object = proxy.collider->GetObject();
    RigidBody* body = object.GetComponent<RigidBody>();
    if (!body || !body->IsActiveAndEnabled())
        return nullptr;
    // The body's shape is the solid collider of its object registered first.
    const Proxy* first = nullptr;
    for (Collider* collider : object.GetComponents<Collider>()) {
        const Proxy* other = collider->proxy_;
        if (!other || other->controller || collider->isTrigger)
            continue;
        if (!first || other->order < first->order)
            first = other;
    }
    return first == &proxy ? body : nullptr;
}

void Impl::Sync() {
    // Building and placing never move a transform, so the list does not grow while it is walked.
    for (size_t i = 0; i < dirty.size(); ++i) {
        Proxy& proxy = *dirty[i];
        proxy.queued = false;
        SyncProxy(proxy);
    }
    dirty.clear();
}

bool Impl::FieldsDiffer(const Proxy& proxy) const {
    const Collider& collider = *proxy.collider;
    bool trigger = !proxy.controller && collider.isTrigger;
    return !(collider.LocalShape() == proxy.shape) || trigger != proxy.isTrigger ||
           (proxy.body && !(SettingsOf(*proxy.body) == proxy.settings));
}

void Impl::CheckMovingFields() {
    for (Proxy* proxy : moving)
        if (!proxy->needsBuild && FieldsDiffer(*proxy)) {
            proxy->needsBuild = true;
            Queue(*proxy);
        }
}

void Impl::ReportUnannouncedChanges() {
#ifndef NDEBUG
    for (const auto& proxy : proxies) {
        if (!proxy || proxy->IsMoving() || proxy->needsBuild || proxy->checkFields ||
            proxy->unannouncedReported || !FieldsDiffer(*proxy))
            continue;
        proxy->unannouncedReported = true;
        Log::Error(proxy->collider->GetObject().Path() + ": " + proxy->collider->TypeName() +
                   " fields changed without FieldsChanged(); the static collider keeps its old "
                   "shape");
    }
#endif
}

void Impl::UpdateLists(Proxy& proxy) {
    auto byOrder = [](const Proxy* a, const Proxy* b) { return a->order < b->order; };
    auto keep = [&](std::vector<Proxy*>& list, bool member) {
        auto it = std::lower_bound(list.begin(), list.end(), &proxy, byOrder);
        bool present = it != list.end() && *it == &proxy;
        if (member && !present)
            list.insert(it, &proxy);
        else if (!member && present)
            list.erase(it);
    };
    keep(moving, proxy.IsMoving());
    keep(triggers, proxy.kind == ProxyKind::Trigger);
    keep(dynamics, proxy.kind == ProxyKind::Dynamic);
    keep(kinematics, proxy.kind == ProxyKind::Moved || proxy.kind == ProxyKind::Kinematic);
}

void Impl::DropFromLists(Proxy& proxy) {
    std::erase(moving, &proxy);
    std::erase(triggers, &proxy);
    std::erase(dynamics, &proxy);
    std::erase(kinematics, &proxy);
}

void Impl::SyncProxy(Proxy& proxy) {
    Collider& collider = *proxy.collider;
    Transform& transform = *proxy.transform;
    if (!proxy.needsBuild &&
        (collider.GetObject().Layer() != proxy.layer || (proxy.checkFields && FieldsDiffer(proxy))))
        proxy.needsBuild = true;
    proxy.checkFields = false;
    if (proxy.needsBuild) {
        Build(proxy);
        return;
    }
    if (transform.Version() == proxy.syncedVersion)
        return;
    if (transform.LossyScale() != proxy.scale) {
        Build(proxy);
        return;
    }
    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    if (!IsFinite(position) || !IsFinite(rotation)) {
        if (!proxy.poseErrorLogged)
            Log::Error(collider.GetObject().Path() +
                       ": the transform is not finite; physics keeps the last valid pose");
        proxy.poseErrorLogged = true;
        proxy.syncedVersion = transform.Version();
        return;
    }
    proxy.poseErrorLogged = false;
    btTransform target = ShapePose(proxy.world, position, rotation);
    switch (proxy.kind) {
        case ProxyKind::Static:
        case ProxyKind::Trigger:
            if (proxy.kind == ProxyKind::Static || !proxy.moving) {
                if (SamePose(target, proxy.object->getWorldTransform())) {
                    RecordTransform(proxy);
                    return;
                }
                // The first move by hand: from now on it moves, and pairs with static colliders
                // (triggers) or carries what rests on it (solid ones).
                btTransform previous = proxy.object->getWorldTransform();
                proxy.everMoved = true;
                Build(proxy);
                proxy.stepPose = previous;
                return;
            }
            PlaceAt(proxy, target, false);
            break;
        case ProxyKind::Moved:
        case ProxyKind::Kinematic:
            // Bullet derives the velocity from the change, so friction carries resting bodies.
            // Its box is the one PrepareKinematicMoves gives it for the step (from where the
            // step found it to where it goes), set once.
            PlaceAt(proxy, target, false, true, false);
            if (proxy.inWorld && proxy.rigid)
                SetMoveBox(proxy, proxy.stepPose, target);
            break;
        case ProxyKind::Controller:
            // Moves of a controller carry nothing: it must not push bodies by itself.
            PlaceAt(proxy, target, true);
            break;
        case ProxyKind::Dynamic:
            if (transform.Parent() && transform.Parent() == proxy.syncedParent &&
                transform.LocalPosition() == proxy.syncedLocalPosition &&
                transform.LocalRotation() == proxy.syncedLocalRotation) {
                // Only the parent moved: the body follows through its velocity in the next step,
                // so that it collides on the way and keeps its motion relative to the parent.
                proxy.carryPending = true;
                if (proxy.rigid)
                    proxy.rigid->activate(true);
                RecordTransform(proxy);
                return;
            }
            proxy.carryPending = false;
            PlaceAt(proxy, target, true);
            break;
    }
    RecordTransform(proxy);
}

void Impl::PlaceAt(Proxy& proxy, const btTransform& pose, bool teleport, bool wake,
                   bool updateBox) {
    ++changes;
    btCollisionObject& object = *proxy.object;
    if (proxy.kind == ProxyKind::Dynamic && proxy.rigid)
        proxy.rigid->activate(true);
    if (wake && anyAsleep && proxy.inWorld && proxy.Solid()) {
        // What it leaves and what it reaches wake. A turn may sweep past both boxes, so a
        // turning shape wakes all within its bounding sphere at either end.
        const btTransform& from = object.getWorldTransform();
        btVector3 min, max, toMin, toMax;
        const btCollisionShape& shape = *object.getCollisionShape();
        if (from.getBasis() == pose.getBasis()) {
            shape.getAabb(from, min, max);
            shape.getAabb(pose, toMin, toMax);
        } else {
            btVector3 center;
            btScalar radius = 0;
            shape.getBoundingSphere(center, radius);
            btVector3 reach(radius, radius, radius);
            min = from(center) - reach;
            max = from(center) + reach;
            toMin = pose(center) - reach;
            toMax = pose(center) + reach;
        }
        min.setMin(toMin);
        max.setMax(toMax);
        WakeAround(min, max);
    }
    object.setWorldTransform(pose);
    if (teleport)
        object.setInterpolationWorldTransform(pose);
    if (proxy.inWorld && updateBox)
        world->updateSingleAabb(&object);
}

namespace {

// Activates the sleeping bodies among those the tree of sleepers finds, whose boxes in Bullet's
// broad phase meet the box.
struct WakeCallback : btDbvt::ICollide {
    explicit WakeCallback(const btDbvtVolume& box) : bounds(box) {}
    void Process(const btDbvtNode* leaf) override {
        btCollisionObject& object = *static_cast<Proxy*>(leaf->data)->object;
        auto* handle = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        if (!object.isActive() && handle && Intersect(handle->leaf->volume, bounds))
            object.activate(true);
    }
    const btDbvtVolume& bounds;
};

}  // namespace

void Impl::WakeAround(btVector3 min, btVector3 max) {
    if (!anyAsleep)
        return;
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(min - margin, max + margin);
    WakeCallback callback(bounds);
    sleepers.collideTV(sleepers.m_root, bounds, callback);
}

void Impl::NoteAsleep(Proxy& proxy) {
    // A body found asleep after two steps in a row slept in between: a woken body rests two
    // seconds before Bullet lets it sleep again, and a sleeping one is not moved.
    if (!proxy.inWorld || proxy.sleepLeaf)
        return;
    auto* handle = static_cast<const btDbvtProxy*>(proxy.object->getBroadphaseHandle());
    if (!handle)
        return;
    btDbvtVolume volume;
    Merge(handle->leaf->volume, btDbvtVolume::FromMM(handle->m_aabbMin, handle->m_aabbMax), volume);
    proxy.sleepLeaf = sleepers.insert(volume, &proxy);
}

void Impl::ForgetAsleep(Proxy& proxy) {
    if (!proxy.sleepLeaf)
        return;
    sleepers.remove(proxy.sleepLeaf);
    proxy.sleepLeaf = nullptr;
}

void Impl::WakeAmong(const std::vector<Proxy*>& candidates, btVector3 min, btVector3 max) {
    if (!anyAsleep)
        return;
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    min -= margin;
    max += margin;
    for (Proxy* proxy : candidates) {
        btCollisionObject* object = proxy->object.get();
        if (proxy->kind != ProxyKind::Dynamic || object->isActive())
            continue;
        const btBroadphaseProxy* handle = object->getBroadphaseHandle();
        if (handle && TestAabbAgainstAabb2(min, max, handle->m_aabbMin, handle->m_aabbMax))
            object->activate(true);
    }
}

void Impl::WakeAroundProxy(const Proxy& proxy) {
    if (!anyAsleep || !proxy.object || !proxy.Solid())
        return;
    btVector3 min, max;
    proxy.object->getCollisionShape()->getAabb(proxy.object->getWorldTransform(), min, max);
    WakeAround(min, max);
}

void Impl::RecordTransform(Proxy& proxy) {
    const Transform& transform = proxy.collider->GetTransform();
    proxy.syncedVersion = transform.Version();
    proxy.syncedLocalPosition = transform.LocalPosition();
    proxy.syncedLocalRotation = transform.LocalRotation();
    proxy.syncedParent = transform.Parent();
}

void Impl::Build(Proxy& proxy) {
    ++changes;
    bool keepMotion = proxy.rigid && proxy.kind == ProxyKind::Dynamic;
    btVector3 linear = keepMotion ? proxy.rigid->getLinearVelocity() : btVector3(0, 0, 0);
    btVector3 angular = keepMotion ? proxy.rigid->getAngularVelocity() : btVector3(0, 0, 0);
    bool wasTrigger = proxy.kind == ProxyKind::Trigger;
    RemoveFromWorld(proxy);
    proxy.object.reset();
    proxy.btShape.reset();
    proxy.rigid = nullptr;
    if (proxy.body)
        proxy.body->proxy_ = nullptr;

    ReadColliderSettings(proxy);
    // A collider that stops or starts being a trigger leaves the volumes it was part of.
    if (wasTrigger != (proxy.kind == ProxyKind::Trigger))
        CollectExits(proxy, triggerEvents);

    proxy.btShape = MakeShape(proxy.world);
    btTransform pose = BuildPose(proxy);
    if (proxy.kind == ProxyKind::Trigger) {
        auto ghost = std::make_unique<btGhostObject>();
        ghost->setCollisionShape(proxy.btShape.get());
        ghost->setCollisionFlags(ghost->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        proxy.object = std::move(ghost);
    } else {
        std::unique_ptr<btRigidBody> rigid = MakeRigidBody(proxy);
        proxy.rigid = rigid.get();
        proxy.object = std::move(rigid);
    }
    // Asleep, a shape that does not move is left out of Bullet's per-step box updates (we update
    // its box when we move it); active bodies still collide with it.
    if (proxy.kind == ProxyKind::Static || (proxy.kind == ProxyKind::Trigger && !proxy.moving))
        proxy.object->setActivationState(ISLAND_SLEEPING);
    proxy.object->setUserPointer(&proxy);
    proxy.object->setWorldTransform(pose);
    proxy.object->setInterpolationWorldTransform(pose);
    proxy.stepPose = pose;
    proxy.stepMoves = false;
    if (proxy.rigid && proxy.kind == ProxyKind::Dynamic) {
        proxy.rigid->setLinearVelocity(linear);
        proxy.rigid->setAngularVelocity(angular);
    }
    if (proxy.body)
        proxy.body->proxy_ = &proxy;
    if (proxy.kind != ProxyKind::Dynamic) {
        proxy.carryPending = false;
        proxy.carryLinear = proxy.carryAngular = glm::vec3(0.0f);
    }
    if (proxy.rigid && proxy.kind == ProxyKind::Dynamic)
        proxy.rigid->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    if (!proxy.IsMoving()) {
        ++standingSinceBalance;
        stepsSinceStanding = 0;
    }
    AddToWorld(proxy);
    // A shape that appears where a body sleeps wakes it, or the body would never leave it.
    WakeAroundProxy(proxy);
    UpdateLists(proxy);
    RecordTransform(proxy);
    proxy.needsBuild = false;
    proxy.unannouncedReported = false;
}

void Impl::ReadColliderSettings(Proxy& proxy) {
    Collider& collider = *proxy.collider;
    Object& object = collider.GetObject();
    proxy.shape = collider.LocalShape();
    proxy.isTrigger = !proxy.controller && collider.isTrigger;
    proxy.layer = object.Layer();
    proxy.collidesWith = LayerRow(proxy.layer);
    proxy.scale = collider.GetTransform().LossyScale();
    proxy.world = ScaleShape(proxy.shape, proxy.scale);
    std::string badShape = DescribeBadShape(proxy.shape);
    if (!badShape.empty() && badShape != proxy.shapeError)
        Log::Error(object.Path() + ": " + collider.TypeName() + " " + badShape);
    proxy.shapeError = badShape;

    proxy.body = PrimaryBodyFor(proxy);
    if (proxy.controller) {
        proxy.kind = ProxyKind::Controller;
    } else if (proxy.isTrigger) {
        proxy.kind = ProxyKind::Trigger;
        proxy.moving = proxy.everMoved || collider.AttachedRigidBody() != nullptr;
    } else if (proxy.body) {
        proxy.settings = SettingsOf(*proxy.body);
        proxy.kind = proxy.settings.kinematic ? ProxyKind::Kinematic : ProxyKind::Dynamic;
    } else {
        proxy.kind = proxy.everMoved ? ProxyKind::Moved : ProxyKind::Static;
    }
}

btTransform Impl::BuildPose(Proxy& proxy) {
    const Transform& transform = proxy.collider->GetTransform();
    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    if (!IsFinite(position) || !IsFinite(rotation)) {
        if (!proxy.poseErrorLogged)
            Log::Error(proxy.collider->GetObject().Path() +
                       ": the transform is not finite; physics places the collider at the origin");
        proxy.poseErrorLogged = true;
        position = glm::vec3(0.0f);
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return ShapePose(proxy.world, position, rotation);
}

std::unique_ptr<btRigidBody> Impl::MakeRigidBody(Proxy& proxy) {
    float mass = 0.0f;
    btVector3 inertia(0, 0, 0);
    if (proxy.kind == ProxyKind::Dynamic) {
        mass = proxy.settings.mass;
        std::string bad;
        if (!(mass > 0.0f) || !std::isfinite(mass)) {
            bad = "RigidBody mass " + std::to_string(mass) + " is not positive; 1 is used";
            mass = 1.0f;
        }
        if (!bad.empty() && bad != proxy.bodyError)
            Log::Error(proxy.collider->GetObject().Path() + ": " + bad);
        proxy.bodyError = bad;
        proxy.btShape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, proxy.btShape.get(), inertia);
    info.m_friction = kFriction;
    info.m_linearDamping = Fraction(proxy.settings.drag);
    info.m_angularDamping = Fraction(proxy.settings.angularDrag);
    auto rigid = std::make_unique<btRigidBody>(info);
    if (proxy.kind == ProxyKind::Dynamic) {
        const BodySettings& settings = proxy.settings;
        rigid->setLinearFactor(btVector3(settings.lockPosition.x ? 0 : 1,
                                         settings.lockPosition.y ? 0 : 1,
                                         settings.lockPosition.z ? 0 : 1));
        rigid->setAngularFactor(btVector3(settings.lockRotation.x ? 0 : 1,
                                          settings.lockRotation.y ? 0 : 1,
                                          settings.lockRotation.z ? 0 : 1));
        if (!settings.gravity) {
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid->setGravity(btVector3(0, 0, 0));
        }
        float smallest = SmallestHalfSize(proxy.world);
        rigid->setCcdMotionThreshold(smallest * 0.5f);
        rigid->setCcdSweptSphereRadius(smallest * 0.8f);
    } else if (proxy.kind != ProxyKind::Static) {
        rigid->setCollisionFlags(
            (rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    return rigid;
}

void Impl::AddToWorld(Proxy& proxy) {
    if (proxy.inWorld || !proxy.object)
        return;
    // The pair filter decides every pair; the group carries the proxy's kind (BroadphaseGroup)
    // and the mask lets everything through to the filter.
    int group = BroadphaseGroup(proxy);
    if (proxy.rigid)
        world->addRigidBody(proxy.rigid, group, btBroadphaseProxy::AllFilter);
    else
        world->addCollisionObject(proxy.object.get(), group, btBroadphaseProxy::AllFilter);
    if (proxy.kind != ProxyKind::Dynamic)
        MarkOutsideIslands(*proxy.object);
    proxy.inWorld = true;
    islandBodiesStale = true;
}

void Impl::RemoveFromWorld(Proxy& proxy, bool wake) {
    if (!proxy.inWorld)
        return;
    ++changes;
    // What rested on it or leant on it must not float where it was.
    if (wake)
        WakeAroundProxy(proxy);
    ForgetAsleep(proxy);
    if (proxy.rigid)
        world->removeRigidBody(proxy.rigid);
    else
        world->removeCollisionObject(proxy.object.get());
    proxy.inWorld = false;
    islandBodiesStale = true;
}

void Impl::RebuildWorld() {
    for (auto& proxy : proxies) {
        if (!proxy)
            continue;
        RemoveFromWorld(*proxy, false);
        proxy->object.reset();
        proxy->rigid = nullptr;
        proxy->btShape.reset();
        proxy->needsBuild = true;
        Queue(*proxy);
    }
    DestroyWorld();
    CreateWorld();
    anyAsleep = false;
    islandBodiesStale = true;
    standingSinceBalance = 0;
    rebuildPending = false;
}

void Impl::BalanceBroadphase() {
    if (standingSinceBalance < kStandingBatch || ++stepsSinceStanding < kStepsToSettle)
        return;
    broadphase->optimize();
    standingSinceBalance = 0;
}

void Impl::PrepareKinematicMoves() {
    for (Proxy* each : kinematics) {
        Proxy& proxy = *each;
        proxy.stepMoves = false;
        if (!proxy.rigid)
            continue;
        btTransform target = proxy.rigid->getWorldTransform();
        if (SamePose(target, proxy.stepPose)) {
            proxy.rigid->setInterpolationWorldTransform(target);
            continue;
        }
        // The step solves from where the shape was, moving at the speed of this move, and the
        // shape reaches its target after the step. Set at the target before the step, it would
        // be found inside what rests on it, which then floats a step ahead of it.
        btTransform before = proxy.stepPose;
        btVector3 origin = before.getOrigin() - (target.getOrigin() - before.getOrigin());
        btQuaternion turn = target.getRotation() * before.getRotation().inverse();
        btTransform earlier(turn.inverse() * before.getRotation(), origin);
        proxy.rigid->setWorldTransform(before);
        proxy.rigid->setInterpolationWorldTransform(earlier);
        proxy.stepTarget = target;
        proxy.stepMoves = true;
        // One box for the whole move, from where it was to where it goes: the step's own box
        // update and the one after it then fall inside it and leave Bullet's tree alone.
        if (proxy.inWorld)
            SetMoveBox(proxy, before, target);
    }
}

void Impl::SetMoveBox(Proxy& proxy, const btTransform& from, const btTransform& to) {
    const btCollisionShape& shape = *proxy.rigid->getCollisionShape();
    btVector3 min, max, toMin, toMax;
    shape.getAabb(from, min, max);
    shape.getAabb(to, toMin, toMax);
    min.setMin(toMin);
    max.setMax(toMax);
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
    broadphase->setAabb(proxy.rigid->getBroadphaseHandle(), min - threshold, max + threshold,
                        dispatcher.get());
}

void Impl::FinishKinematicMoves() {
    for (Proxy* each : kinematics) {
        Proxy& proxy = *each;
        if (!proxy.stepMoves)
            continue;
        PlaceAt(proxy, proxy.stepTarget, true, false);
        proxy.stepPose = proxy.stepTarget;
        proxy.stepMoves = false;
    }
}

void Impl::PrepareBodies(float seconds) {
    for (Proxy* each : kinematics) {
        Proxy& proxy = *each;
        if (proxy.kind != ProxyKind::Kinematic || !proxy.body || !proxy.rigid)
            continue;
        RigidBody& body = *proxy.body;
        if (body.targetPosition_ || body.targetRotation_) {
            const Transform& transform = *proxy.transform;
            glm::vec3 position = body.targetPosition_.value_or(transform.Position());
            glm::quat rotation = body.targetRotation_.value_or(transform.Rotation());
            PlaceAt(proxy, ShapePose(proxy.world, position, rotation), false, true, false);
        }
        body.force_ = body.acceleration_ = glm::vec3(0.0f);
    }
    for (Proxy* each : dynamics) {
        Proxy& proxy = *each;
        if (!proxy.body || !proxy.rigid)
            continue;
        RigidBody& body = *proxy.body;
        btRigidBody& rigid = *proxy.rigid;
        const Transform& transform = *proxy.transform;
        bool asked = body.pendingVelocity_ || body.pendingAngularVelocity_ ||
                     body.targetPosition_ || body.targetRotation_ ||
                     body.force_ != glm::vec3(0.0f) || body.acceleration_ != glm::vec3(0.0f);
        if (asked)
            rigid.activate(true);
        else if (!rigid.isActive())
            continue;  // asleep, and nothing asks it to move
        // Velocity relative to the parent, then the parent's motion of this step on top.
        glm::vec3 linear = ToGlm(rigid.getLinearVelocity()) - proxy.carryLinear;
        glm::vec3 angular = ToGlm(rigid.getAngularVelocity()) - proxy.carryAngular;
        if (body.pendingVelocity_)
            linear = *body.pendingVelocity_;
        if (body.pendingAngularVelocity_)
            angular = glm::radians(*body.pendingAngularVelocity_);
        body.pendingVelocity_.reset();
        body.pendingAngularVelocity_.reset();
        proxy.carryLinear = proxy.carryAngular = glm::vec3(0.0f);
        if (proxy.carryPending && seconds > 0.0f) {
            btTransform target = ShapePose(proxy.world, transform.Position(), transform.Rotation());
            const btTransform& current = rigid.getWorldTransform();
            proxy.carryLinear = ToGlm(target.getOrigin() - current.getOrigin()) / seconds;
            btQuaternion turn = target.getRotation() * current.getRotation().inverse();
            turn.normalize();
            if (turn.w() < 0)
                turn = -turn;
            btScalar angle = turn.getAngle();
            if (angle > btScalar(1e-7))
                proxy.carryAngular = ToGlm(turn.getAxis() * (angle / seconds));
        }
        proxy.carryPending = false;
        rigid.setLinearVelocity(ToBt(linear + proxy.carryLinear));
        rigid.setAngularVelocity(ToBt(angular + proxy.carryAngular));
        glm::vec3 force = body.force_ + body.acceleration_ * rigid.getMass();
        body.force_ = body.acceleration_ = glm::vec3(0.0f);
        if (force != glm::vec3(0.0f))
            rigid.applyCentralForce(ToBt(force));
        if (body.targetPosition_ || body.targetRotation_) {
            glm::vec3 position = body.targetPosition_.value_or(transform.Position());
            glm::quat rotation = body.targetRotation_.value_or(transform.Rotation());
            body.targetPosition_.reset();
            body.targetRotation_.reset();
            PlaceAt(proxy, ShapePose(proxy.world, position, rotation), true);
        }
    }
    // A body without a shape in the world does not keep collecting forces for later.
    for (RigidBody* body : bodies)
        if (!body->proxy_)
            body->force_ = body->acceleration_ = glm::vec3(0.0f);
}

void Impl::WriteBack() {
    // Kinematic bodies first: dynamic bodies riding them as children then get their own pose.
    for (Proxy* each : kinematics) {
        Proxy& proxy = *each;
        if (proxy.kind != ProxyKind::Kinematic || !proxy.body)
            continue;
        RigidBody& body = *proxy.body;
        if (!body.targetPosition_ && !body.targetRotation_)
            continue;
        Transform& transform = proxy.collider->GetTransform();
        placing = &proxy;
        transform.SetPositionAndRotation(body.targetPosition_.value_or(transform.Position()),
                                         body.targetRotation_.value_or(transform.Rotation()));
        placing = nullptr;
        body.targetPosition_.reset();
        body.targetRotation_.reset();
        RecordTransform(proxy);
    }
    anyAsleep = false;
    for (Proxy* each : dynamics) {
        Proxy& proxy = *each;
        if (!proxy.rigid)
            continue;
        btRigidBody& rigid = *proxy.rigid;
        // A sleeping body has not moved since it was last written.
        if (!rigid.isActive()) {
            anyAsleep = true;
            NoteAsleep(proxy);
            continue;
        }
        ForgetAsleep(proxy);
        Transform& transform = proxy.collider->GetTransform();
        glm::vec3 position;
        glm::quat rotation;
        ObjectPose(proxy.world, rigid.getWorldTransform(), position, rotation);
        if (!IsFinite(position) || !IsFinite(rotation) ||
            !IsFinite(ToGlm(rigid.getLinearVelocity()))) {
            // Keep a broken simulation result out of the scene: back to the last good pose.
            Log::Error(proxy.collider->GetObject().Path() +
                       ": the simulation produced a non-finite pose; the body was stopped");
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            PlaceAt(proxy, ShapePose(proxy.world, transform.Position(), transform.Rotation()),
                    true);
            RecordTransform(proxy);
            continue;
        }
        ++changes;
        placing = &proxy;
        transform.SetPositionAndRotation(position, rotation);
        placing = nullptr;
        RecordTransform(proxy);
    }
}

}  // namespace engine::physics_detail
