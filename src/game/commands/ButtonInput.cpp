/*
 * Looks a command's value up in its name table and falls back to the decimal number, so 12 gives
 * "12".
 */
#include "game/commands/ButtonInput.h"

namespace game {

std::string ButtonInputName(ButtonInput value) {
    const auto& names = engine::EnumNames<ButtonInput>::names;
    auto index = static_cast<int64_t>(value);
    if (index >= 0 && index < static_cast<int64_t>(names.size()))
        return std::string(names[static_cast<size_t>(index)]);
    return std::to_string(index);
}

}  // namespace game
