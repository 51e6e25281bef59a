#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class FieldReader;

// Converts one field type between JSON and C++ (engine/assets/FieldCodec.h has the built-in
// codecs and the rules). A header that declares the codec of a type of its own includes only
// this; the codec's body lives in a .cpp file.
template <class T, class Enable = void>
struct FieldCodec;

}  // namespace engine
