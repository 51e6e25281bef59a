/*
 * Lets the arrow's angle test choose the quarter, then swaps its command for the matching dash, so
 * both kinds share the same boundaries.
 */
#include "game/controls/ButtonObjectDash.h"

namespace game {

ButtonInput ButtonObjectDash::ButtonInputForSignedAngle(float signedAngle) const {
    switch (ButtonObjectArrow::ButtonInputForSignedAngle(signedAngle)) {
        case ButtonInput::WalkRight:
            return ButtonInput::DashRight;
        case ButtonInput::WalkUp:
            return ButtonInput::DashUp;
        case ButtonInput::WalkLeft:
            return ButtonInput::DashLeft;
        // Crouch, the one result left, lands here.
        default:
            return ButtonInput::DashDown;
    }
}

}  // namespace game
