#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/DataAsset.h"

namespace engine {

// A strip of colours that a Material can shade with instead of the light's smooth falloff, for
// a drawn, banded look (materials name it as "ramp"). The engine only reads it; data asset types
// that describe ramps derive from it. The ramp is read when a material using it is first drawn.
// Main thread only.
class ColorRamp : public DataAsset {
public:
    ~ColorRamp() override = default;

    // The colours from the unlit end (index 0: facing away from the light, or facing down) to
    // the lit end, sRGB; at least one.
    virtual std::vector<glm::vec4> Texels() const = 0;
    // Whether the ramp has nothing to shade with; materials naming it keep their smooth look.
    virtual bool IsEmpty() const { return false; }
    // Whether the ramp is read by how much a surface faces up rather than by how much it faces
    // the light.
    virtual bool ByUpwardFacing() const { return false; }
    // Whether the ramp's colours are the whole of the light's shading (true) or tint the usual
    // smooth shading (false).
    virtual bool ReplacesShading() const { return true; }
};

}  // namespace engine
