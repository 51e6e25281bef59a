#include "toolkit/animation/CharacterModel.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "toolkit/Easing.h"
#include "toolkit/animation/CharacterState.h"

namespace toolkit {
namespace {

using Role = ModelPart::Role;

constexpr float kTwoPi = 6.28318531f;
constexpr float kPi = 3.14159265f;
// Seconds of a landing squash, down and back up.
constexpr float kLandSeconds = 0.28f;
// Seconds between blinks, and of one blink.
constexpr float kBlinkPeriod = 3.7f;
constexpr float kBlinkSeconds = 0.14f;
// Bisection steps of BendFor: a bend good to a hundredth of a degree.
constexpr int kBendSearchSteps = 14;

glm::quat Rx(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
}
glm::quat Ry(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}
glm::quat Rz(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// Frame-rate independent approach of `value` to `target` at `rate` per second.
float Approach(float value, float target, float rate, float deltaTime) {
    return value + (target - value) * (1.0f - std::exp(-rate * deltaTime));
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Top of a unit primitive placed by `m` (columns: the part's axes in model-root space).
float PrimitiveTop(engine::PrimitiveMesh mesh, const glm::mat4& m) {
    glm::vec3 up(m[0][1], m[1][1], m[2][1]);
    float center = m[3][1];
    switch (mesh) {
        case engine::PrimitiveMesh::Cube:
            return center + 0.5f * (std::abs(up.x) + std::abs(up.y) + std::abs(up.z));
        case engine::PrimitiveMesh::Sphere:
            return center + 0.5f * glm::length(up);
        case engine::PrimitiveMesh::Capsule:
            return center + 0.5f * std::abs(up.y) + 0.5f * glm::length(up);
        case engine::PrimitiveMesh::Cylinder:
            return center + std::abs(up.y) + 0.5f * glm::length(glm::vec2(up.x, up.z));
        case engine::PrimitiveMesh::Quad:
            return center + 0.5f * (std::abs(up.x) + std::abs(up.y));
    }
    return center;
}

}  // namespace

// Everything a pose is built from besides the state layers, so that a pose can also be built
// standing still (BendFor).
struct CharacterModel::Drive {
    // Walk amount 0..1.25 (scaled by the state's walk share) and the cycle's sine and cosine.
    float walk = 0.0f;
    float sinPhase = 0.0f;
    float cosPhase = 1.0f;
    // -1..1 breathing, and how much of the idle motion shows (none while walking).
    float breath = 0.0f;
    float idle = 0.0f;
    // 0..1 landing squash, airborne share and rising share of the air pose.
    float squash = 0.0f;
    float air = 0.0f;
    float rise = 0.0f;
    // Eye height factor (1 open), idle head turn (degrees), pant and wag cycles (-1..1).
    float blink = 1.0f;
    float look = 0.0f;
    float pant = 0.0f;
    float wag = 0.0f;
};

void CharacterModel::Bind() {
    if (bound_)
        return;
    bound_ = true;
    for (ModelPart* part : GetObject().GetComponentsInChildren<ModelPart>(true)) {
        auto index = static_cast<size_t>(part->role);
        if (part->role != Role::None && !parts_[index])
            parts_[index].Reset(part);
    }
}

ModelPart* CharacterModel::Part(ModelPart::Role role) {
    Bind();
    return parts_[static_cast<size_t>(role)].Get();
}

void CharacterModel::ResetPose() {
    Bind();
    for (const auto& part : parts_)
        if (part)
            part->Pose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

float CharacterModel::JointHeight() const {
    const ModelPart* hips = parts_[static_cast<size_t>(Role::Hips)].Get();
    if (!hips)
        return 0.0f;
    Role legRole = shape == Shape::Biped ? Role::LegLeft : Role::FrontLegLeft;
    const ModelPart* leg = parts_[static_cast<size_t>(legRole)].Get();
    return hips->RestPosition().y + (leg ? leg->RestPosition().y : 0.0f);
}

void CharacterModel::Land(float verticalSpeed) {
    landAge_ = 0.0f;
    landDepth_ = std::clamp(-verticalSpeed / 9.0f, 0.15f, 1.0f);
}

void CharacterModel::Jump(int /*chainIndex*/) {
    air_ = std::max(air_, 0.5f);
    rise_ = 1.0f;
}

void CharacterModel::Animate(const Motion& motion, const StatePose& pose) {
    Bind();
    float dt = std::max(motion.deltaTime, 0.0f);
    time_ += dt;
    landAge_ += dt;
    speed_ = Approach(speed_, motion.speed, 12.0f, dt);
    if (speed_ < 1e-3f)
        speed_ = 0.0f;
    phase_ = std::fmod(phase_ + kTwoPi * speed_ / std::max(stride, 0.05f) * dt, kTwoPi);
    air_ = Approach(air_, motion.grounded ? 0.0f : 1.0f, motion.grounded ? 18.0f : 10.0f, dt);
    rise_ = Approach(rise_, Easing::SmoothStep((motion.verticalSpeed + 1.0f) * 0.5f), 12.0f, dt);

    Drive drive;
    drive.walk = std::clamp(speed_ / std::max(motion.runSpeed, 0.5f), 0.0f, 1.25f) * pose.walkScale;
    drive.sinPhase = std::sin(phase_);
    drive.cosPhase = std::cos(phase_);
    drive.breath = std::sin(kTwoPi * time_ / 3.2f);
    drive.idle = 1.0f - std::clamp(drive.walk * 2.0f, 0.0f, 1.0f);
    drive.squash =
        landAge_ < kLandSeconds ? landDepth_ * std::sin(kPi * landAge_ / kLandSeconds) : 0.0f;
    drive.air = air_;
    drive.rise = rise_;
    // Each model blinks on its own beat, so a row of characters does not blink as one.
    float offset = static_cast<float>(GetObject().Sequence() % 17) * 0.29f;
    float blinkTime = std::fmod(time_ + offset, kBlinkPeriod);
    drive.blink =
        blinkTime < kBlinkSeconds ? 1.0f - 0.85f * std::sin(kPi * blinkTime / kBlinkSeconds) : 1.0f;
    drive.look = 6.0f * std::sin(kTwoPi * (time_ + offset) / 7.3f) * drive.idle;
    drive.pant = std::sin(kTwoPi * time_ * 2.4f);
    drive.wag = std::sin(kTwoPi * time_ * (2.0f + 1.6f * std::min(drive.walk, 1.0f)));
    Apply(drive, pose);
}

void CharacterModel::Apply(const Drive& drive, const StatePose& pose) {
    if (shape == Shape::Biped) {
        ApplyBiped(drive, pose);
    } else {
        ApplyQuadruped(drive, pose);
    }
}

void CharacterModel::ApplyBiped(const Drive& drive, const StatePose& pose) {
    const float ground = 1.0f - drive.air;
    const float walk = drive.walk * ground;
    const float s = drive.sinPhase;
    const float c = drive.cosPhase;
    const float bend = std::clamp(pose.bend + drive.squash * 28.0f * ground, 0.0f, maxBend);
    const float bendRadians = glm::radians(bend);

    if (ModelPart* hips = Part(Role::Hips)) {
        float drop = JointHeight() * (1.0f - std::cos(bendRadians));
        float bob = -bounce * walk * std::abs(s) + 0.006f * drive.breath * drive.idle;
        // Sitting back into a crouch keeps the weight over the feet.
        float back = -0.18f * JointHeight() * std::sin(bendRadians);
        hips->Pose({0.0f, bob - drop, back}, Ry(7.0f * walk * s));
    }

    // Thighs swing opposite each other; each shin folds while its leg comes forward. In the
    // air one knee comes up on the way up and both legs hang on the way down.
    float swing = legSwing * walk * s;
    float kneeLeft = legSwing * 1.1f * walk * std::max(0.0f, c);
    float kneeRight = legSwing * 1.1f * walk * std::max(0.0f, -c);
    float airThighLeft = Mix(-18.0f, -55.0f, drive.rise) * drive.air;
    float airKneeLeft = Mix(22.0f, 80.0f, drive.rise) * drive.air;
    float airThighRight = Mix(8.0f, 12.0f, drive.rise) * drive.air;
    float airKneeRight = Mix(10.0f, 30.0f, drive.rise) * drive.air;
    if (ModelPart* leg = Part(Role::LegLeft))
        leg->Pose(glm::vec3(0.0f), Rx(-bend - swing + airThighLeft));
    if (ModelPart* leg = Part(Role::LegRight))
        leg->Pose(glm::vec3(0.0f), Rx(-bend + swing + airThighRight));
    if (ModelPart* knee = Part(Role::KneeLeft))
        knee->Pose(glm::vec3(0.0f), Rx(2.0f * bend + kneeLeft + airKneeLeft));
    if (ModelPart* knee = Part(Role::KneeRight))
        knee->Pose(glm::vec3(0.0f), Rx(2.0f * bend + kneeRight + airKneeRight));

    float lean = stoop + pose.lean + 5.0f * walk + 1.2f * drive.breath * drive.idle -
                 6.0f * drive.air * drive.rise;
    if (ModelPart* spine = Part(Role::Spine))
        spine->Pose(glm::vec3(0.0f), Rz(pose.sway) * Rx(lean));

    // Arms swing against the legs on their own side; in the air they fly up and out.
    float armSwingNow = armSwing * walk * s;
    float out = 5.0f + pose.armsOut + 1.5f * drive.breath * drive.idle +
                drive.air * Mix(85.0f, 140.0f, drive.rise);
    float forward = pose.armsForward * (1.0f - 0.7f * drive.air);
    if (ModelPart* arm = Part(Role::ArmLeft))
        arm->Pose(glm::vec3(0.0f), Rz(-out) * Rx(-forward + armSwingNow));
    if (ModelPart* arm = Part(Role::ArmRight))
        arm->Pose(glm::vec3(0.0f), Rz(out) * Rx(-forward - armSwingNow));

    // The head keeps looking ahead when the back bends.
    float tilt = pose.headTilt - 0.6f * (stoop + pose.lean) + 2.5f * walk * std::abs(c) -
                 8.0f * drive.air * drive.rise;
    if (ModelPart* head = Part(Role::Head))
        head->Pose(glm::vec3(0.0f), Ry(drive.look) * Rx(tilt));

    for (Role eye : {Role::EyeLeft, Role::EyeRight})
        if (ModelPart* part = Part(eye))
            part->Pose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                       {1.0f, drive.blink, 1.0f});
}

void CharacterModel::ApplyQuadruped(const Drive& drive, const StatePose& pose) {
    const float ground = 1.0f - drive.air;
    const float walk = drive.walk * ground;
    const float s = drive.sinPhase;
    const float c = drive.cosPhase;
    const float bend = std::clamp(pose.bend + drive.squash * 22.0f * ground, 0.0f, maxBend);
    const float bendRadians = glm::radians(bend);

    if (ModelPart* body = Part(Role::Hips)) {
        float drop = JointHeight() * (1.0f - std::cos(bendRadians));
        float bob = -bounce * walk * std::abs(c) + 0.004f * drive.breath * drive.idle;
        // Nose up on the way up, down on the way down; a small rock in the trot.
        float pitch = -2.0f * walk * (2.0f * s * c) + drive.air * Mix(8.0f, -12.0f, drive.rise) +
                      0.15f * pose.lean;
        body->Pose({0.0f, bob - drop, 0.0f}, Rz(pose.sway) * Rx(pitch));
    }

    // A trot: diagonal legs move together.
    float swing = legSwing * walk * s;
    float airFront = drive.air * Mix(-25.0f, -50.0f, drive.rise);
    float airBack = drive.air * Mix(-5.0f, 40.0f, drive.rise);
    if (ModelPart* leg = Part(Role::FrontLegLeft))
        leg->Pose(glm::vec3(0.0f), Rx(-bend - swing + airFront));
    if (ModelPart* leg = Part(Role::BackLegRight))
        leg->Pose(glm::vec3(0.0f), Rx(-bend - swing + airBack));
    if (ModelPart* leg = Part(Role::FrontLegRight))
        leg->Pose(glm::vec3(0.0f), Rx(-bend + swing + airFront));
    if (ModelPart* leg = Part(Role::BackLegLeft))
        leg->Pose(glm::vec3(0.0f), Rx(-bend + swing + airBack));

    float nod = 4.0f * walk * (2.0f * s * c);
    if (ModelPart* head = Part(Role::Head))
        head->Pose(glm::vec3(0.0f, 0.006f * drive.pant * drive.idle, 0.0f),
                   Ry(drive.look * 1.4f) * Rx(pose.headTilt + nod - drive.air * 10.0f));

    float wag = tailWag * (0.6f + 0.6f * std::min(walk, 1.0f)) * drive.wag;
    if (ModelPart* tail = Part(Role::Tail))
        tail->Pose(glm::vec3(0.0f), Ry(wag) * Rx(-20.0f * drive.air));

    // Ears hang from the top of the head and fly out in the air and at each trot step.
    float flap = drive.air * 55.0f + 8.0f * walk * std::abs((2.0f * s * c));
    if (ModelPart* ear = Part(Role::EarLeft))
        ear->Pose(glm::vec3(0.0f), Rz(-flap));
    if (ModelPart* ear = Part(Role::EarRight))
        ear->Pose(glm::vec3(0.0f), Rz(flap));

    for (Role eye : {Role::EyeLeft, Role::EyeRight})
        if (ModelPart* part = Part(eye))
            part->Pose(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                       {1.0f, drive.blink, 1.0f});
}

float CharacterModel::Top() const {
    const engine::Transform& root = GetTransform();
    glm::mat4 toRoot = root.WorldToLocal();
    float top = 0.0f;
    for (engine::MeshRenderer* renderer :
         GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        glm::mat4 placement = toRoot * renderer->GetTransform().LocalToWorld();
        top = std::max(top, PrimitiveTop(renderer->mesh, placement));
    }
    return top;
}

CharacterModel::Fit CharacterModel::FitFor(const CharacterState& state) {
    std::erase_if(fits_, [](const FitCache& entry) { return entry.life.expired(); });
    for (const FitCache& entry : fits_)
        if (entry.state == &state)
            return entry.fit;

    Fit fit{std::clamp(state.crouch, 0.0f, 1.0f) * maxBend, state.lean};
    if (state.height > 0.0f) {
        Bind();
        // Probe the pose standing still, then put the parts back as they were.
        struct Saved {
            ModelPart* part;
            glm::vec3 position;
            glm::quat rotation;
            glm::vec3 scale;
        };
        std::vector<Saved> saved;
        for (const auto& part : parts_) {
            if (!part)
                continue;
            const engine::Transform& transform = part->GetTransform();
            saved.push_back({part.Get(), transform.LocalPosition(), transform.LocalRotation(),
                             transform.LocalScale()});
        }
        StatePose pose;
        pose.armsForward = state.armsForward;
        pose.headTilt = state.headTilt;
        auto topAt = [&](float bend, float lean) {
            pose.bend = bend;
            pose.lean = lean;
            Apply(Drive{}, pose);
            return Top();
        };
        // The smallest value in [low, high] at which the top comes down to the height, or high.
        auto search = [&](float low, float high, auto&& topWith) {
            if (topWith(low) <= state.height)
                return low;
            if (topWith(high) > state.height)
                return high;
            for (int step = 0; step < kBendSearchSteps; ++step) {
                float middle = 0.5f * (low + high);
                if (topWith(middle) > state.height) {
                    low = middle;
                } else {
                    high = middle;
                }
            }
            return high;
        };
        fit.bend = search(fit.bend, std::max(fit.bend, maxBend),
                          [&](float bend) { return topAt(bend, fit.lean); });
        fit.lean = search(fit.lean, std::max(fit.lean, maxLean),
                          [&](float lean) { return topAt(fit.bend, lean); });
        for (const Saved& entry : saved) {
            engine::Transform& transform = entry.part->GetTransform();
            transform.SetLocalPosition(entry.position);
            transform.SetLocalRotation(entry.rotation);
            transform.SetLocalScale(entry.scale);
        }
    }
    fits_.push_back({state.LifeToken(), &state, fit});
    return fit;
}

void CharacterModel::Register(engine::ComponentRegistry& registry) {
    registry.AddComponent<CharacterModel>("CharacterModel", [](auto& type) {
        type.Field("shape", &CharacterModel::shape)
            .Field("stride", &CharacterModel::stride)
            .Field("legSwing", &CharacterModel::legSwing)
            .Field("armSwing", &CharacterModel::armSwing)
            .Field("bounce", &CharacterModel::bounce)
            .Field("stoop", &CharacterModel::stoop)
            .Field("maxBend", &CharacterModel::maxBend)
            .Field("maxLean", &CharacterModel::maxLean)
            .Field("tailWag", &CharacterModel::tailWag);
    });
}

}  // namespace toolkit
