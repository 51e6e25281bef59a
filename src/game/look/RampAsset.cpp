/*
 * Reads a colour gradient from JSON and samples it into the texels of a ramp. ReadGradient leaves
 * the keys sorted by time, and Evaluate depends on that order when Texels calls it for each texel.
 * Malformed values make a reader return false, while an empty gradient or a size out of range is
 * logged and accepted; IsEmpty then holds and Texels returns nothing.
 */
#include "game/look/RampAsset.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/render/ColorCodec.h"

namespace game {

glm::vec4 RampAsset::Evaluate(float time) const {
    if (gradient.empty())
        return glm::vec4(1.0f);
    if (time <= gradient.front().time)
        return gradient.front().color;
    for (size_t i = 1; i < gradient.size(); ++i) {
        const GradientKey& next = gradient[i];
        // Passes over the keys before `time`, stopping at the first one at or after it, so the key
        // before that is the other end of the blend.
        if (time > next.time)
            continue;
        const GradientKey& previous = gradient[i - 1];
        const float span = next.time - previous.time;
        // With keys at 0.2 and 0.6, time 0.3 gives t = 0.1 / 0.4 = 0.25. Keys that nearly coincide
        // take the later colour instead of dividing by a tiny span.
        const float t = span > 1e-6f ? (time - previous.time) / span : 1.0f;
        return glm::mix(previous.color, next.color, t);
    }
    return gradient.back().color;
}

std::vector<glm::vec4> RampAsset::Texels() const {
    std::vector<glm::vec4> texels;
    if (IsEmpty())
        return texels;
    texels.reserve(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        // Both ends are sampled, so 5 texels fall at 0, 0.25, 0.5, 0.75 and 1. A single texel
        // takes time 0, as size - 1 would divide by zero.
        const float time = size == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(size - 1);
        texels.push_back(Evaluate(time));
    }
    return texels;
}

bool RampAsset::ReadGradient(RampAsset& owner, const nlohmann::json& value,
                             engine::FieldReader& reader) {
    if (!value.is_array()) {
        reader.Expected("a list of colour keys", value);
        return false;
    }
    // Keys are gathered in a local list, so a failed read leaves the owner's gradient as it was.
    std::vector<GradientKey> keys(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        engine::FieldReader::Scope scope(reader, i);
        const nlohmann::json& entry = value[i];
        // Plain colours are spread evenly from 0 to 1.
        keys[i].time = value.size() > 1 ? static_cast<float>(i) / (value.size() - 1) : 0.0f;
        const nlohmann::json* color = &entry;
        if (entry.is_object()) {
            if (!entry.contains("color")) {
                reader.Error("a colour key needs a \"color\"");
                return false;
            }
            color = &entry["color"];
            // A key without a "time" keeps its evenly spread place, 0.5 for the second of three. A
            // time out of range is pulled in, not refused: 1.5 becomes 1.
            if (entry.contains("time")) {
                engine::FieldReader::Scope timeScope(reader, std::string("time"));
                if (!entry["time"].is_number()) {
                    reader.Expected("a number from 0 to 1", entry["time"]);
                    return false;
                }
                keys[i].time = std::clamp(entry["time"].get<float>(), 0.0f, 1.0f);
            }
        }
        if (!engine::ColorCodec::Read(*color, keys[i].color, reader))
            return false;
    }
    // The sort is stable so that keys at the same time keep their file order. Such a pair makes a
    // hard step: the first colour holds up to that time, the second starts just after it.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
    if (keys.empty())
        engine::Log::Error(reader.File() + " " + reader.Where().to_string() +
                           ": the gradient has no colours; the ramp shades nothing");
    owner.gradient = std::move(keys);
    return true;
}

// Writes every key with its time, so a gradient read from plain colours is saved in the longer
// form.
nlohmann::json RampAsset::WriteGradient(const RampAsset& owner) {
    nlohmann::json keys = nlohmann::json::array();
    for (const GradientKey& key : owner.gradient)
        keys.push_back({{"time", key.time}, {"color", engine::ColorCodec::Write(key.color)}});
    return keys;
}

bool RampAsset::ReadSize(RampAsset& owner, const nlohmann::json& value,
                         engine::FieldReader& reader) {
    if (!engine::FieldCodec<int32_t>::Read(value, owner.size, reader))
        return false;
    // The size is kept as read, not clamped, and true is still returned: the rest of the asset
    // loads, and IsEmpty turns the ramp off.
    if (owner.size < 1 || owner.size > kMaxSize)
        engine::Log::Error(reader.File() + " " + reader.Where().to_string() + ": size " +
                           std::to_string(owner.size) + " is outside 1.." +
                           std::to_string(kMaxSize) + "; the ramp shades nothing");
    return true;
}

void RampAsset::Register(engine::ComponentRegistry& registry) {
    registry.AddAsset<RampAsset>("RampAsset", [](auto& type) {
        type.CustomField("gradient", &RampAsset::ReadGradient, &RampAsset::WriteGradient)
            .CustomField("size", &RampAsset::ReadSize,
                         [](const RampAsset& owner) { return nlohmann::json(owner.size); })
            .Field("up", &RampAsset::up)
            .Field("overwriteExisting", &RampAsset::overwriteExisting);
    });
}

}  // namespace game
