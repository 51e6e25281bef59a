#pragma once

#include <array>
#include <string_view>

namespace engine {

// Names for an enumeration's values in scene and data files, index = value, so the values run
// 0, 1, 2, ... Specialise beside the enumeration:
//   template <> struct engine::EnumNames<Mode> {
//       static constexpr std::array<std::string_view, 2> names = {"Idle", "Spin"};
//   };
// Files write a value by name or by its integer; an enumeration field needs its names, which
// are also its range.
template <class E>
struct EnumNames {};

}  // namespace engine
