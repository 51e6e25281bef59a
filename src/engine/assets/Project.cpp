/*
 * Loads and answers questions about the project settings: scene order, layer names, layer
 * collisions, gravity and reference screen. LoadFile only reads the file and leaves the checking
 * to LoadText, which fills a separate Project and replaces this one at the end. Layer numbers 0 to
 * 31 double as bit positions, so each layer's collisions fit one 32-bit row, and the table is kept
 * symmetric by SetLayersCollide. Keys that LoadText does not look for are ignored.
 */
#include "engine/assets/Project.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldReader.h"

namespace engine {

Project::Project() {
    layers_[0] = "Default";
    // Row a holds one bit for each layer that a collides with, so all bits set means it collides
    // with everything, itself included.
    collisionMasks_.fill(0xFFFFFFFFu);
}

std::string Project::LoadFile(const std::string& file) {
    nlohmann::json root;
    std::string error;
    if (!AssetDatabase::ReadJsonFile(file, root, error))
        return error;
    // Turned back into text so that both entry points go through the same checks; file is passed
    // along for the messages.
    return LoadText(root.dump(), file);
}

std::string Project::LoadText(const std::string& text, const std::string& file) {
    nlohmann::json root;
    std::string error;
    if (!AssetDatabase::ParseJson(text, file, root, error))
        return error;
    auto fail = [&](const std::string& pointer, const std::string& message) {
        return file + " " + pointer + ": " + message;
    };
    if (!root.is_object())
        return fail("/", "expected an object");

    // Everything is read into a fresh Project that is moved over this one only after all checks
    // passed. An error therefore leaves the present settings unchanged, and a key missing from the
    // text gets its default rather than an earlier value.
    Project loaded;
    if (root.contains("scenes")) {
        const nlohmann::json& scenes = root["scenes"];
        if (!scenes.is_array())
            return fail("/scenes", "expected a list of scene names");
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (!scenes[i].is_string())
                return fail("/scenes/" + std::to_string(i),
                            "expected a scene name, got " + DescribeJson(scenes[i]));
            loaded.scenes_.push_back(scenes[i].get<std::string>());
        }
    }
    // The position in the list is the layer number. A list shorter than 32 leaves the remaining
    // layers unnamed, and an empty list keeps "Default" for layer 0.
    if (root.contains("layers")) {
        const nlohmann::json& layers = root["layers"];
        if (!layers.is_array() || layers.size() > 32)
            return fail("/layers", "expected a list of at most 32 layer names");
        for (size_t i = 0; i < layers.size(); ++i) {
            if (!layers[i].is_string())
                return fail("/layers/" + std::to_string(i),
                            "expected a layer name, got " + DescribeJson(layers[i]));
            loaded.layers_[i] = layers[i].get<std::string>();
        }
    }
    // Must come after the layers, because the pairs are looked up by the names just read into
    // loaded.
    if (root.contains("ignoreCollisions")) {
        const nlohmann::json& pairs = root["ignoreCollisions"];
        if (!pairs.is_array())
            return fail("/ignoreCollisions", "expected a list of layer pairs");
        for (size_t i = 0; i < pairs.size(); ++i) {
            std::string where = "/ignoreCollisions/" + std::to_string(i);
            const nlohmann::json& pair = pairs[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string())
                return fail(where, "expected two layer names, got " + DescribeJson(pair));
            auto a = loaded.LayerIndex(pair[0].get<std::string>());
            auto b = loaded.LayerIndex(pair[1].get<std::string>());
            if (!a)
                return fail(where + "/0", "unknown layer " + DescribeJson(pair[0]));
            if (!b)
                return fail(where + "/1", "unknown layer " + DescribeJson(pair[1]));
            loaded.SetLayersCollide(*a, *b, false);
        }
    }
    // Returns an empty string on success; out must have room for count floats. Call it only for a
    // key that is present, since the [] operator on the non-const root would insert a missing one
    // as null.
    auto readVector = [&](const char* key, float* out, int count) -> std::string {
        const nlohmann::json& value = root[key];
        if (!value.is_array() || static_cast<int>(value.size()) != count)
            return fail(std::string("/") + key, "expected " + std::to_string(count) +
                                                    " numbers, got " + DescribeJson(value));
        for (int i = 0; i < count; ++i) {
            if (!value[i].is_number())
                return fail(std::string("/") + key + "/" + std::to_string(i),
                            "expected a number, got " + DescribeJson(value[i]));
            out[i] = value[i].get<float>();
        }
        return {};
    };
    if (root.contains("gravity")) {
        if (std::string e = readVector("gravity", &loaded.gravity_[0], 3); !e.empty())
            return e;
    }
    if (root.contains("referenceScreen")) {
        if (std::string e = readVector("referenceScreen", &loaded.referenceScreen_[0], 2);
            !e.empty())
            return e;
    }
    *this = std::move(loaded);
    return {};
}

// If a name is listed twice, the first position is returned.
std::optional<int> Project::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

const std::string& Project::LayerName(int layer) const {
    // Static, so the reference returned for an unnamed or invalid layer stays valid after the
    // call.
    static const std::string kNone;
    return layer >= 0 && layer < 32 ? layers_[layer] : kNone;
}

std::optional<int> Project::LayerIndex(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty())
        return std::nullopt;
    for (int i = 0; i < 32; ++i)
        if (layers_[i] == name)
            return i;
    return std::nullopt;
}

// Sets one bit for each name found: layers 0 and 3 give 1 | 8 = 9. If no name is known, the mask
// is 0.
uint32_t Project::LayerMask(const std::vector<std::string>& names) const {
    uint32_t mask = 0;
    for (const std::string& name : names)
        if (auto index = LayerIndex(name))
            mask |= 1u << *index;
    return mask;
}

bool Project::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    // Moves the bit for layer b down to bit 0 of row a. Either order of the layers gives the same
    // answer because both rows are written together.
    return (collisionMasks_[a] >> b) & 1u;
}

// Updates both rows so the table stays symmetric. Switching off 1 and 3 in a full table clears bit
// 3 of row 1 (0xFFFFFFF7) and bit 1 of row 3 (0xFFFFFFFD). Layers outside 0..31 are ignored, as
// shifting by 32 or more is undefined.
void Project::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    if (collide) {
        collisionMasks_[a] |= 1u << b;
        collisionMasks_[b] |= 1u << a;
    } else {
        collisionMasks_[a] &= ~(1u << b);
        collisionMasks_[b] &= ~(1u << a);
    }
}

}  // namespace engine
