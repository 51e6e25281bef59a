#pragma once

#include <array>
#include <string_view>

namespace engine {

// Names for an enumeration's values in scene and data files. Specialise beside the enumeration:
//   template <> struct engine::EnumNames<Mode> {
//       static constexpr std::array<std::string_view, 2> names = {"Idle", "Spin"};  // index =
//       value
//   };
// Without one, files write the integer.
template <class E>
struct EnumNames {};

}  // namespace engine
