/*
 * Turns the facing of an arrow button into its command. UpdateInputValue measures one signed
 * angle, maps it through the virtual ButtonInputForSignedAngle, where a derived button can put
 * other commands, and stores the result through SetInputValue. That setter drops an unchanged
 * value, so the per-frame reading does not call the manager while the arrow keeps its quarter.
 */
#include "game/controls/ButtonObjectArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "game/commands/MovementManager.h"

namespace game {

float ButtonObjectArrow::SignedAngle(const glm::vec3& from, const glm::vec3& to,
                                     const glm::vec3& axis) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    float unsignedAngle = 0.0f;
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp.
    if (lengths >= 1e-15f)
        unsignedAngle =
            std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * 57.29578f;
    // Opposite vectors have a zero cross product, which counts as positive here: the result is
    // 180, not -180.
    const float sign = glm::dot(glm::cross(from, to), axis) >= 0.0f ? 1.0f : -1.0f;
    return unsignedAngle * sign;
}

ButtonInput ButtonObjectArrow::ButtonInputForSignedAngle(float signedAngle) const {
    if (signedAngle >= -45.0f && signedAngle < 45.0f)
        return ButtonInput::WalkRight;
    if (signedAngle >= 45.0f && signedAngle < 135.0f)
        return ButtonInput::WalkUp;
    if (signedAngle >= 135.0f || signedAngle < -135.0f)
        return ButtonInput::WalkLeft;
    // What is left runs from -135 up to, but not including, -45.
    return ButtonInput::Crouch;
}

void ButtonObjectArrow::UpdateInputValue() {
    const engine::Transform& transform = GetTransform();
    const glm::vec3 backward = -transform.Forward();
    SetInputValue(ButtonInputForSignedAngle(SignedAngle(backward, leftDir, transform.Right())));
}

void ButtonObjectArrow::SetInputValue(ButtonInput value) {
    if (value == inputValue)
        return;
    inputValue = value;
    // A held arrow that turns hands over its new command without becoming the last pressed.
    if (Pressed())
        if (MovementManager* manager = movement.Get())
            manager->SetInputValue(value);
}

void ButtonObjectArrow::Start() {
    ButtonObjectBase::Start();
    UpdateInputValue();
}

void ButtonObjectArrow::Update() {
    if (!fixedDirection)
        UpdateInputValue();
    ReleaseWhenOffScreen();
}

}  // namespace game
