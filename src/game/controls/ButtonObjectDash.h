#pragma once

#include "game/controls/ButtonObjectArrow.h"

namespace game {

// A dash button: an arrow button whose tip picks one of the four dashes instead of a walk, a
// jump or a crouch. Main thread only.
class ButtonObjectDash : public ButtonObjectArrow {
public:
    ~ButtonObjectDash() override = default;

    // -45 to 45 dashes right, 45 to 135 up, from 135 (or below -135) left, -135 to -45 down.
    ButtonInput ButtonInputForSignedAngle(float signedAngle) const override;
};

}  // namespace game
