#pragma once

#include <cstdint>

#include "engine/input/PointerPicker.h"

namespace engine {

class Input;
class PhysicsWorld;

// The picker Input uses unless told otherwise: the screen is the renderer's (Screen), rays go
// from the main camera through the pointer, and the physics world's nearest collider along the
// ray is what is under it, skipping the "Ignore Raycast" layer, and triggers unless Input says
// otherwise. Without a main camera or a physics world nothing is under any pointer. Owned by
// Input; main thread only.
class ScenePicker : public PointerPicker {
public:
    explicit ScenePicker(const Input& input) : input_(input) {}

    glm::vec2 ScreenSize() override;
    PointerHit Pick(glm::vec2 screenPosition) override;
    std::optional<glm::vec2> WorldToScreen(const glm::vec3& worldPosition) override;

private:
    // A pick kept while the world stands still: the same ray, the same settings and no change
    // in the physics world since (PhysicsWorld::ChangeCount) give the same answer, so a held
    // pointer over a still level costs no ray cast per frame.
    struct Kept {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f};
        float distance = 0.0f;
        bool triggers = false;
        uint64_t changes = 0;
        const PhysicsWorld* physics = nullptr;
        PointerHit hit;
    };
    static constexpr int kKept = 4;

    const Input& input_;
    Kept kept_[kKept];
    int keptCount_ = 0;
    int nextKept_ = 0;
};

}  // namespace engine
