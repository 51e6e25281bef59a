#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/render/ColorRamp.h"

namespace engine {
class ComponentRegistry;
class FieldReader;
}  // namespace engine

namespace game {

// A colour ramp made from a gradient ({"type": "RampAsset", "gradient": [...], "size": 16}
// under assets/data/look/), for materials that shade cubes and boxes in bands (a material names
// it as its "ramp"). The gradient is a list of colour keys, [{"time": 0..1, "color": ...}, ...],
// or plain colours spread evenly; between keys colours blend linearly, beyond the first and last
// they hold. `size` texels sample it evenly from end to end: a few give hard bands, many a smooth
// ramp. `up` reads the ramp by how much a surface faces up instead of by the light it gets;
// with `overwriteExisting` the ramp is the whole of the light's shading, without it it tints the
// usual shading. A gradient with no colours, or a size outside 1..256, is reported once with its
// file and field; such a ramp shades nothing (the materials keep their smooth look). sRGB.
class RampAsset : public engine::ColorRamp {
public:
    struct GradientKey {
        float time = 0.0f;
        glm::vec4 color{1.0f};
    };

    static constexpr int32_t kMaxSize = 256;

    // A new default gradient: white from end to end.
    std::vector<GradientKey> gradient{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f)}};
    int32_t size = 16;
    bool up = false;
    bool overwriteExisting = true;

    // The gradient's colour at `time` (0..1).
    glm::vec4 Evaluate(float time) const;
    // `size` texels from time 0 to time 1; none when the ramp cannot be made.
    std::vector<glm::vec4> Texels() const override;
    bool IsEmpty() const override { return gradient.empty() || size < 1 || size > kMaxSize; }
    bool ByUpwardFacing() const override { return up; }
    bool ReplacesShading() const override { return overwriteExisting; }

    // Registers the "RampAsset" asset type and its fields.
    static void Register(engine::ComponentRegistry& registry);

private:
    static bool ReadGradient(RampAsset& owner, const nlohmann::json& value,
                             engine::FieldReader& reader);
    static nlohmann::json WriteGradient(const RampAsset& owner);
    static bool ReadSize(RampAsset& owner, const nlohmann::json& value,
                         engine::FieldReader& reader);
};

}  // namespace game
