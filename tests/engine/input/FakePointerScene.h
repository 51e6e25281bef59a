#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/PointerHandler.h"
#include "engine/input/PointerPicker.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace test {

// A collider for the fake picker: a square of `halfSize` pixels around the object's world
// (x, y), read as screen pixels, at depth z (the distance from the camera).
class FakeCollider : public engine::Component {
public:
    float halfSize = 20.0f;
};

// Sees the world as if the camera looked straight along +z with one pixel per world unit: a
// world point (x, y, z) with z > 0 appears at pixel (x, y); the nearest FakeCollider whose
// square holds the pointer is what is under it. The screen is 1170 x 540.
class FakePicker : public engine::PointerPicker {
public:
    glm::vec2 ScreenSize() override { return {1170.0f, 540.0f}; }

    engine::PointerHit Pick(glm::vec2 screenPosition) override {
        engine::PointerHit nearest;
        float best = 1e30f;
        for (FakeCollider* collider : engine::Engine::Get().GetWorld().FindAll<FakeCollider>()) {
            if (!collider->IsActiveAndEnabled())
                continue;
            glm::vec3 position = collider->GetTransform().Position();
            glm::vec2 offset = glm::abs(screenPosition - glm::vec2(position));
            if (offset.x <= collider->halfSize && offset.y <= collider->halfSize &&
                position.z > 0.0f && position.z < best) {
                best = position.z;
                nearest = {&collider->GetObject(), position, position.z};
            }
        }
        return nearest;
    }

    std::optional<glm::vec2> WorldToScreen(const glm::vec3& worldPosition) override {
        if (worldPosition.z <= 0.0f)
            return std::nullopt;
        return glm::vec2(worldPosition);
    }
};

// Writes every pointer event it gets to a shared log as "<object> <event> <pointer>".
class PointerRecorder : public engine::Component, public engine::PointerHandler {
public:
    std::vector<std::string>* log = nullptr;
    // The last event of each kind, for positions and frames.
    engine::PointerEvent lastDown, lastUp;
    int64_t downFrame = 0;

    void OnPointerDown(const engine::PointerEvent& event) override {
        lastDown = event;
        downFrame = engine::Time::FrameCount();
        Note("down", event);
    }
    void OnPointerUp(const engine::PointerEvent& event) override {
        lastUp = event;
        Note("up", event);
    }
    void OnPointerDrag(const engine::PointerEvent& event) override { Note("drag", event); }
    void OnPointerEnter(const engine::PointerEvent& event) override { Note("enter", event); }
    void OnPointerExit(const engine::PointerEvent& event) override { Note("exit", event); }

private:
    void Note(const char* what, const engine::PointerEvent& event) {
        if (log)
            log->push_back(GetObject().Name() + " " + what + " " + std::to_string(event.pointerId));
    }
};

}  // namespace test
