#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"
#include "support/TestEngine.h"

namespace test {

// Writes every trigger notice and controller hit its object receives to a shared list, as
// "<object> enter <other>", "<object> exit <other>", "<object> hit <other>".
class PhysicsRecorder : public engine::Component {
public:
    std::vector<std::string>* log = nullptr;
    // Whether controller hits are written to the list too (they are always kept in `hits`).
    bool logHits = false;
    std::vector<engine::ControllerHit> hits;
    // Runs at each notice, after it is written (tests look at the scene at that moment).
    std::function<void(const std::string&)> onNotice;

    void OnTriggerEnter(engine::Collider& other) override { Note("enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }
    void OnControllerColliderHit(const engine::ControllerHit& hit) override {
        hits.push_back(hit);
        if (logHits)
            Note("hit", *hit.collider);
    }

private:
    void Note(const char* what, engine::Collider& other) {
        std::string line = GetObject().Name() + " " + what + " " + other.GetObject().Name();
        if (log)
            log->push_back(line);
        if (onNotice)
            onNotice(line);
    }
};

// Runs a function in every FixedUpdate (drives platforms and bodies step by step).
class FixedDriver : public engine::Component {
public:
    std::function<void()> step;
    void FixedUpdate() override {
        if (step)
            step();
    }
};

// A headless engine with helpers that build small physics scenes in code.
class PhysicsTest : public ::testing::Test {
protected:
    engine::PhysicsWorld& Physics() {
        return *engine.Engine().GetSubsystem<engine::PhysicsWorld>();
    }

    // A box collider of `size` centred at `center`; static unless given a body later.
    engine::BoxCollider& Box(const std::string& name, const glm::vec3& center,
                             const glm::vec3& size, int layer = 0) {
        engine::Object& object = engine.CreateObject(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(center);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = size;
        return box;
    }

    engine::BoxCollider& Trigger(const std::string& name, const glm::vec3& center,
                                 const glm::vec3& size) {
        engine::BoxCollider& box = Box(name, center, size);
        box.isTrigger = true;
        return box;
    }

    // A dynamic box with a body of `mass`.
    engine::RigidBody& DynamicBox(const std::string& name, const glm::vec3& center,
                                  const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f) {
        engine::Object& object = Box(name, center, size).GetObject();
        auto& body = object.AddComponent<engine::RigidBody>();
        body.mass = mass;
        return body;
    }

    // A character controller with its feet at `feet` (1.8 tall, radius 0.35, skin 0.02).
    engine::CharacterController& Character(const std::string& name, const glm::vec3& feet) {
        engine::Object& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(feet);
        return object.AddComponent<engine::CharacterController>();
    }

    // The shapes the overlap tables place against a box: each reaches 0.3 from its centre
    // along x, whatever its turn about x.
    enum class Probe { Sphere, Capsule, LyingCapsule, Box, TurnedBox, TiltedBox };
    // One placement the overlap tables try: a probe shape; the box it meets, reaching 1 along x
    // and turned `turn` degrees about x (which keeps that reach), at `center`; and the probe on
    // `side` (-1 or 1) of it, its near side `gap` beyond the box's face (negative: inside).
    struct ProbePlacement {
        Probe probe;
        float turn;
        float gap;
        float side;
        glm::vec3 center;
        // Names the placement's objects apart: 1, 2, ...
        std::string suffix;
        glm::vec3 ProbeCenter() const { return center + glm::vec3(side * (1.3f + gap), 0, 0); }
    };
    // Every shape at every turn, gap and side, each placement 10 apart from the last along z.
    static std::vector<ProbePlacement> ProbePlacements() {
        const Probe probes[] = {Probe::Sphere, Probe::Capsule,   Probe::LyingCapsule,
                                Probe::Box,    Probe::TurnedBox, Probe::TiltedBox};
        const float turns[] = {0.0f, 30.0f, 90.0f, 180.0f};
        const float gaps[] = {-0.6f, -0.05f, -0.01f, 0.01f, 0.05f, 0.4f};
        std::vector<ProbePlacement> placements;
        for (Probe probe : probes)
            for (float turn : turns)
                for (float gap : gaps)
                    for (float side : {-1.0f, 1.0f}) {
                        const int row = static_cast<int>(placements.size());
                        placements.push_back(
                            {probe, turn, gap, side, {0, 0, 10.0f * row}, std::to_string(row + 1)});
                    }
        return placements;
    }
    engine::Collider& ProbeShape(Probe probe, const std::string& name, const glm::vec3& center) {
        engine::Object& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(center);
        switch (probe) {
            case Probe::Sphere: {
                auto& sphere = object.AddComponent<engine::SphereCollider>();
                sphere.radius = 0.3f;
                return sphere;
            }
            case Probe::Capsule:
            case Probe::LyingCapsule: {
                // Lying along z, it passes the box's face and reaches past its sides.
                if (probe == Probe::LyingCapsule)
                    object.GetTransform().SetRotation(engine::EulerToQuat({90, 0, 0}));
                auto& capsule = object.AddComponent<engine::CapsuleCollider>();
                capsule.radius = 0.3f;
                capsule.height = probe == Probe::LyingCapsule ? 3.0f : 1.2f;
                return capsule;
            }
            case Probe::Box:
            case Probe::TurnedBox:
            case Probe::TiltedBox:
                break;
        }
        if (probe == Probe::TurnedBox)
            object.GetTransform().SetRotation(engine::EulerToQuat({0, 90, 0}));
        if (probe == Probe::TiltedBox)
            object.GetTransform().SetRotation(engine::EulerToQuat({45, 0, 0}));
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = glm::vec3(0.6f);
        return box;
    }

    PhysicsRecorder& Record(engine::Object& object) {
        auto& recorder = object.AddComponent<PhysicsRecorder>();
        recorder.log = &notices;
        return recorder;
    }

    TestEngine engine;
    std::vector<std::string> notices;
};

}  // namespace test
