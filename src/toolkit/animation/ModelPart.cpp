/*
 * Holds the rest placement that the rig poses a part against, and paints the part's mesh. Waking
 * records the placement and picks a material from a cache shared by all parts; from then on each
 * pose is computed from that record, so it has to be taken before the rig first moves the part.
 */
#include "toolkit/animation/ModelPart.h"

#include <map>
#include <memory>
#include <tuple>

#include "engine/assets/TypeBuilder.h"
#include "engine/render/ColorCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace toolkit {
namespace {

// Parts of the same paint share one material, so the renderer can batch them.
std::shared_ptr<engine::Material> PaintMaterial(const glm::vec4& color, float smoothness) {
    using Key = std::tuple<float, float, float, float, float>;
    // Weak entries let a material die with its last user; an expired entry is refilled on the next
    // request. Keys compare exactly, so smoothness 0.2 and 0.21 give two materials.
    static std::map<Key, std::weak_ptr<engine::Material>> cache;
    Key key{color.x, color.y, color.z, color.w, smoothness};
    if (auto shared = cache[key].lock())
        return shared;
    auto material = std::make_shared<engine::Material>();
    material->color = color;
    material->smoothness = smoothness;
    cache[key] = material;
    return material;
}

}  // namespace

void ModelPart::Awake() {
    engine::Transform& transform = GetTransform();
    restPosition_ = transform.LocalPosition();
    restRotation_ = transform.LocalRotation();
    restScale_ = transform.LocalScale();
    if (auto* renderer = GetObject().GetComponent<engine::MeshRenderer>())
        renderer->SetSharedMaterial(PaintMaterial(color, smoothness));
}

// Starts from rest on every call, so poses replace one another instead of adding up. The offset is
// added in the parent's axes, while the rotation turns about the part's own rest axes.
void ModelPart::Pose(const glm::vec3& offset, const glm::quat& rotation, const glm::vec3& scale) {
    GetTransform().SetLocalPose(restPosition_ + offset, restRotation_ * rotation,
                                restScale_ * scale);
}

void ModelPart::Register(engine::ComponentRegistry& registry) {
    registry.AddComponent<ModelPart>("ModelPart", [](auto& type) {
        type.Field("role", &ModelPart::role)
            .CustomField(
                "color",
                [](ModelPart& part, const nlohmann::json& value, engine::FieldReader& reader) {
                    return engine::ColorCodec::Read(value, part.color, reader);
                },
                [](const ModelPart& part) { return engine::ColorCodec::Write(part.color); })
            .Field("smoothness", &ModelPart::smoothness);
    });
}

}  // namespace toolkit
