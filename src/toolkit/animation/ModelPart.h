#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/scene/Component.h"

namespace engine {
class ComponentRegistry;
}

namespace toolkit {

// One part of a character model: its role in the rig (the pivot that CharacterModel turns for
// a walk, a crouch or a jump) and, when its object draws a mesh, the colour it is painted in.
// The authored local placement is the rest pose; the rig places the part relative to it every
// frame. Parts with role None only carry paint. Main thread only.
class ModelPart : public engine::Component {
public:
    // What the rig does with a part. Left and right are the character's own: it faces local +z,
    // so its right side is local +x.
    enum class Role {
        None,
        Hips,
        Spine,
        Head,
        ArmLeft,
        ArmRight,
        LegLeft,
        LegRight,
        KneeLeft,
        KneeRight,
        FrontLegLeft,
        FrontLegRight,
        BackLegLeft,
        BackLegRight,
        Tail,
        EarLeft,
        EarRight,
        EyeLeft,
        EyeRight,
    };
    static constexpr int kRoleCount = 19;

    // The part's role in the rig.
    Role role = Role::None;
    // Paint of the mesh on this object (sRGB, alpha 1 opaque; files write [r, g, b] or
    // "#RRGGBB"); ignored without a MeshRenderer.
    glm::vec4 color{1.0f};
    // 0 matte .. 1 glossy.
    float smoothness = 0.2f;

    // The authored local placement, taken when the part wakes.
    glm::vec3 RestPosition() const { return restPosition_; }
    glm::quat RestRotation() const { return restRotation_; }
    glm::vec3 RestScale() const { return restScale_; }
    // Places the part at its rest pose moved by `offset` (local units), turned by `rotation`
    // (after the rest rotation) and scaled by `scale` (times the rest scale).
    void Pose(const glm::vec3& offset, const glm::quat& rotation,
              const glm::vec3& scale = glm::vec3(1.0f));

    void Awake() override;

    // Registers "ModelPart" and its fields.
    static void Register(engine::ComponentRegistry& registry);

private:
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale_{1.0f};
};

}  // namespace toolkit

template <>
struct engine::EnumNames<toolkit::ModelPart::Role> {
    static constexpr std::array<std::string_view, toolkit::ModelPart::kRoleCount> names = {
        "none",         "hips",          "spine",       "head",         "armLeft",
        "armRight",     "legLeft",       "legRight",    "kneeLeft",     "kneeRight",
        "frontLegLeft", "frontLegRight", "backLegLeft", "backLegRight", "tail",
        "earLeft",      "earRight",      "eyeLeft",     "eyeRight"};
};
