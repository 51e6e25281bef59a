#pragma once

#include <array>
#include <string_view>

#include "engine/assets/EnumNames.h"

namespace engine {

// The built-in meshes every renderer draws from. Sizes follow the usual unit primitives: the cube
// is 1 x 1 x 1, the sphere 1 across, the capsule and the cylinder 1 across and 2 tall along y, the
// quad 1 x 1 in the xy plane facing the camera (-z). All are centred on the origin.
enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Quad };

// How many primitive meshes there are (for tables indexed by PrimitiveMesh).
inline constexpr int kPrimitiveMeshCount = 5;

template <>
struct EnumNames<PrimitiveMesh> {
    static constexpr std::array<std::string_view, kPrimitiveMeshCount> names = {
        "cube", "sphere", "capsule", "cylinder", "quad"};
};

}  // namespace engine
