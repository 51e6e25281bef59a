#pragma once

#include <string>
#include <utility>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/TypeBuilder.h"
#include "engine/render/ColorCodec.h"

namespace engine {

// Adds the colour `member` to a type's field table under `name`, read and written as scene and
// material files write colours (ColorCodec: [r, g, b], [r, g, b, a] or "#RRGGBB").
template <class T, class Base>
void ColorField(TypeBuilder<T, Base>& builder, std::string name, glm::vec4 T::*member) {
    builder.CustomField(
        std::move(name),
        [member](T& owner, const nlohmann::json& value, FieldReader& reader) {
            return ColorCodec::Read(value, owner.*member, reader);
        },
        [member](const T& owner) { return ColorCodec::Write(owner.*member); });
}

}  // namespace engine
