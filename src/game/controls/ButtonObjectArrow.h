#pragma once

#include <glm/glm.hpp>

#include "game/controls/ButtonObjectBase.h"

namespace game {

// An arrow button: its command follows from where its tip points. The tip is the button's
// backward axis (local -z); its right axis lies along the depth axis. The signed angle from the
// backward axis to `leftDir`, measured about the right axis, picks the command: a tip pointing
// left walks left, right walks right, up jumps, down crouches. Unless `fixedDirection`, the
// facing is read again every frame, so an arrow turned with the level geometry changes its
// command, and a held one re-commands the characters at once. Angles in degrees. Main thread
// only.
class ButtonObjectArrow : public ButtonObjectBase {
public:
    // The command is worked out once, at start, and kept however the button turns.
    bool fixedDirection = false;
    // The left direction of the levels in world space, that the backward axis is measured to.
    glm::vec3 leftDir{1.0f, 0.0f, 0.0f};

    ~ButtonObjectArrow() override = default;

    // Stores a new command; while the button is held the manager gets it at once.
    void SetInputValue(ButtonInput value) override;

    // The command for a signed angle in degrees, -180..180: -45 to 45 walks right, 45 to 135
    // jumps, from 135 (or below -135) walks left, -135 to -45 crouches; lower bounds inside.
    virtual ButtonInput ButtonInputForSignedAngle(float signedAngle) const;
    // Works the command out from the button's facing now.
    void UpdateInputValue();

    // The angle in degrees, -180..180, from `from` to `to` measured about `axis`; 0 when either
    // vector has no length.
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

    // The base start, then the command from the facing.
    void Start() override;
    // The command from the facing (unless fixed), then the base release test.
    void Update() override;
};

}  // namespace game
