#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/TemplateRef.h"

namespace engine {

class Object;
class Transform;

// Makes a live copy of a template under `parent` (null: the top level) at its authored local
// placement; its Awake and OnEnable run before this returns. Null (error logged) on failure.
Object* Instantiate(const TemplateRef& source, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
Object* Instantiate(const TemplateRef& source, const glm::vec3& position, const glm::quat& rotation,
                    Transform* parent = nullptr);
// The same for the object entry at `part` inside the template, alone (a model inside a
// character): read where it stands, and named there in messages.
Object* Instantiate(const TemplateRef& source, const nlohmann::json::json_pointer& part,
                    Transform* parent);

}  // namespace engine
