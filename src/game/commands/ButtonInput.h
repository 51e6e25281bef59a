#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace game {

// A movement command, handed by a control button to the level's MovementManager, which applies
// it to every player character of the roster at once. The names are those of the log and of
// scene files.
enum class ButtonInput : int32_t {
    // Stop every character where it stands.
    Stop = 0,
    // Walk towards the point (-100, 0, 0).
    WalkLeft = 1,
    // Walk towards the point (100, 0, 0).
    WalkRight = 2,
    // Stand up when crouched, else jump.
    WalkUp = 3,
    Crouch = 4,
    DashLeft = 5,
    DashRight = 6,
    // Stand up when crouched, then dash up.
    DashUp = 7,
    // Crouch when grounded, else dash down.
    DashDown = 8,
    // Walk to the held symbol button's marker, or stop when there is none.
    WalkToTarget = 9,
    // Turn the level geometry a quarter turn counter-clockwise (+90 degrees about its depth axis).
    RotateLeft = 10,
    // Turn the level geometry a quarter turn clockwise (-90 degrees).
    RotateRight = 11,
};

// The command's name as the log writes it ("WalkLeft"); a value outside the list gives its
// number.
std::string ButtonInputName(ButtonInput value);

}  // namespace game

template <>
struct engine::EnumNames<game::ButtonInput> {
    static constexpr std::array<std::string_view, 12> names = {
        "Stop",      "WalkLeft", "WalkRight", "WalkUp",       "Crouch",     "DashLeft",
        "DashRight", "DashUp",   "DashDown",  "WalkToTarget", "RotateLeft", "RotateRight"};
};
