#include "game/hud/TapPrompt.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/ScreenLayout.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/commands/MovementManager.h"
#include "game/hud/LevelHint.h"
#include "game/hud/ScreenKit.h"
#include "game/services/GameSettings.h"

namespace game {
namespace {

// The ring's line height at rest, reference pixels: it circles a control as the reference
// screen shows it.
constexpr float kRingSize = 300.0f;
// Over the level, under the level's screen buttons.
constexpr int kSortOrder = -10;

}  // namespace

void TapPrompt::Start() {
    movement_ = GetObject().GetWorld().FindFirst<MovementManager>();
    showing_ = target && !LevelHint::Seen(hintId);
    if (showing_)
        Build();
}

void TapPrompt::Build() {
    engine::Object& object = GetObject();
    // A circle drawn as a letter, so that the control shows through its middle.
    auto& ring = ScreenKit::Child(object, "Ring").AddComponent<engine::ScreenLabel>();
    ring.text = "○";
    ring.anchor = engine::Anchor::Center;
    ring.fontSize = kRingSize;
    ring.color = glm::vec4(1.0f, 0.93f, 0.55f, 1.0f);
    ring.sortOrder = kSortOrder;
    ring_ = &ring;
}

void TapPrompt::Hide() {
    showing_ = false;
    LevelHint::MarkSeen(hintId);
    if (ring_)
        ring_->SetEnabled(false);
}

void TapPrompt::LateUpdate() {
    if (!showing_)
        return;
    if (!target || (movement_ && movement_->LastPressedButton)) {
        Hide();
        return;
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!camera || !ring_)
        return;
    // Around what is tapped: the control's collider, else its object's origin.
    glm::vec3 point = target->GetTransform().Position();
    if (auto* collider = target->GetComponentInChildren<engine::Collider>())
        point = collider->WorldBounds().center;
    glm::vec3 seen = camera->WorldToScreenPoint(point);
    engine::ScreenLayout layout = engine::ScreenLayout::Current();
    // Centre-anchored offsets run from the middle of the screen, in reference pixels.
    glm::vec2 center = (glm::vec2(seen) - glm::vec2(layout.ScreenSize()) * 0.5f) / layout.Scale();
    age_ += engine::Time::DeltaTime();
    float pulse = 0.0f;
    if (!GameSettings::ReducedMotion())
        pulse = 0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * age_ / kPulseSeconds);
    ring_->fontSize = kRingSize * (1.0f + 0.2f * pulse);
    // The circle's letter sits a little below the middle of its line.
    ring_->offset = center + glm::vec2(0.0f, ring_->fontSize * 0.06f);
    ring_->color.w = 1.0f - 0.55f * pulse;
}

}  // namespace game
