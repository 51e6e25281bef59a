/*
 * Turns project.json into settings, all or nothing: the text is parsed, LoadJson refuses unknown
 * keys, fills a fresh Project one key at a time and moves it over this one when no step has
 * failed. Each reading step returns a message, empty for success, and the first message keeps the
 * later steps from running. Layer names have to be read before the ignored pairs, which are looked
 * up among them. The lookups and collision masks further down answer from the finished result.
 */
#include "engine/assets/Project.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/JsonFile.h"

namespace engine {

Project::Project() {
    layers_[0] = "Default";
    // The array has no initializer in the class, so without this the masks would hold
    // indeterminate values.
    collisionMasks_.fill(0xFFFFFFFFu);
}

namespace {

constexpr std::array<std::string_view, 5> kKeys = {"scenes", "layers", "ignoreCollisions",
                                                   "gravity", "referenceScreen"};
constexpr const char* kKeyList = "scenes, layers, ignoreCollisions, gravity, referenceScreen";

// A message "FILE POINTER: message" of the file being read.
struct Failure {
    // Held by reference, so the string has to outlive this object; LoadJson binds it to its own
    // parameter.
    const std::string& file;
    std::string operator()(const std::string& pointer, const std::string& message) const {
        return file + " " + pointer + ": " + message;
    }
};

// Reads `count` numbers at `key` that fit a float (and are positive when `positive`).
std::string ReadNumbers(const nlohmann::json& root, const char* key, float* out, int count,
                        bool positive, const Failure& fail) {
    // On a const document operator[] requires the key to exist, so callers test contains() first.
    const nlohmann::json& value = root[key];
    const std::string where = std::string("/") + key;
    if (!value.is_array() || static_cast<int>(value.size()) != count)
        return fail(where,
                    "expected " + std::to_string(count) + " numbers, got " + DescribeJson(value));
    for (int i = 0; i < count; ++i) {
        const nlohmann::json& item = value[i];
        const std::string place = where + "/" + std::to_string(i);
        if (!item.is_number())
            return fail(place, "expected a number, got " + DescribeJson(item));
        // Checked as a double before it is narrowed: 1e39 is finite here, yet beyond a float's
        // largest value of about 3.4e38.
        double number = item.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
            return fail(place,
                        "expected a number within the range of a float, got " + DescribeJson(item));
        if (positive && !(number > 0.0))
            return fail(place, "expected a number above 0, got " + DescribeJson(item));
        // Written as the loop goes, so a bad third number leaves the first two in `out`. LoadJson
        // then drops the whole object they were written to.
        out[i] = static_cast<float>(number);
    }
    return {};
}

// Appends the strings at `key` to `out`; SIZE_MAX as `most` means no limit and leaves "at most"
// out of the message. Empty strings pass, which lets a layer stay unnamed; LoadJson refuses empty
// scene names itself.
std::string ReadNames(const nlohmann::json& root, const char* key, const char* what, size_t most,
                      std::vector<std::string>& out, const Failure& fail) {
    const nlohmann::json& names = root[key];
    const std::string where = std::string("/") + key;
    if (!names.is_array() || names.size() > most)
        return fail(where, std::string("expected a list of ") +
                               (most < SIZE_MAX ? "at most " + std::to_string(most) + " " : "") +
                               what + "s, got " + DescribeJson(names));
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].is_string())
            return fail(where + "/" + std::to_string(i),
                        std::string("expected a ") + what + ", got " + DescribeJson(names[i]));
        out.push_back(names[i].get<std::string>());
    }
    return {};
}

}  // namespace

std::string Project::LoadFile(const std::string& file, const std::string& shownAs) {
    const std::string& shown = shownAs.empty() ? file : shownAs;
    nlohmann::json root;
    std::string error;
    // A parse message begins with the path as given, so that many characters are cut and `shown`
    // put in their place: "/data/project.json: malformed JSON..." becomes "assets/project.json:
    // malformed JSON...".
    if (!JsonFile::Read(file, root, error))
        return shown + error.substr(file.size());
    return LoadJson(root, shown);
}

std::string Project::LoadText(const std::string& text, const std::string& file) {
    nlohmann::json root;
    std::string error;
    if (!JsonFile::Parse(text, file, root, error))
        return error;
    return LoadJson(root, file);
}

namespace {

std::string ReadIgnoredPairs(const nlohmann::json& pairs, Project& loaded, const Failure& fail) {
    if (!pairs.is_array())
        return fail("/ignoreCollisions", "expected a list of layer pairs");
    for (size_t i = 0; i < pairs.size(); ++i) {
        std::string where = "/ignoreCollisions/" + std::to_string(i);
        const nlohmann::json& pair = pairs[i];
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
            return fail(where, "expected two layer names, got " + DescribeJson(pair));
        // Looked up in the settings being built, not in this Project, so the names are those of
        // the same file, or the default layer when it lists none.
        auto a = loaded.LayerIndex(pair[0].get<std::string>());
        auto b = loaded.LayerIndex(pair[1].get<std::string>());
        if (!a)
            return fail(where + "/0", "unknown layer " + DescribeJson(pair[0]));
        if (!b)
            return fail(where + "/1", "unknown layer " + DescribeJson(pair[1]));
        // A pair that names one layer twice stops that layer from colliding with itself.
        loaded.SetLayersCollide(*a, *b, false);
    }
    return {};
}

}  // namespace

std::string Project::LoadJson(const nlohmann::json& root, const std::string& file) {
    Failure fail{file};
    if (!root.is_object())
        return fail("/", "expected an object");
    // Refusing unknown keys means a misspelt one is reported instead of quietly leaving a default
    // in force.
    for (const auto& [key, value] : root.items()) {
        if (std::find(kKeys.begin(), kKeys.end(), key) == kKeys.end())
            return fail("/" + key, "unknown field (one of " + std::string(kKeyList) + ")");
    }
    // Starts from the defaults, so a key the file leaves out goes back to its default and does not
    // keep what this Project held before.
    Project loaded;
    std::string error;
    if (root.contains("scenes")) {
        error = ReadNames(root, "scenes", "scene name", SIZE_MAX, loaded.scenes_, fail);
        for (size_t i = 0; error.empty() && i < loaded.scenes_.size(); ++i)
            if (loaded.scenes_[i].empty())
                error = fail("/scenes/" + std::to_string(i), "expected a scene name, got \"\"");
    }
    if (error.empty() && root.contains("layers")) {
        std::vector<std::string> layers;
        error = ReadNames(root, "layers", "layer name", 32, layers, fail);
        // The limit of 32 passed to ReadNames keeps this copy inside the array. Three names fill
        // layers 0 to 2, the first replacing "Default", and leave 3 to 31 unnamed.
        std::copy(layers.begin(), layers.end(), loaded.layers_.begin());
    }
    if (error.empty() && root.contains("ignoreCollisions"))
        error = ReadIgnoredPairs(root["ignoreCollisions"], loaded, fail);
    // The components of a glm vector lie side by side, so the address of the first serves as an
    // array of floats.
    if (error.empty() && root.contains("gravity"))
        error = ReadNumbers(root, "gravity", &loaded.gravity_[0], 3, false, fail);
    if (error.empty() && root.contains("referenceScreen"))
        error = ReadNumbers(root, "referenceScreen", &loaded.referenceScreen_[0], 2, true, fail);
    if (!error.empty())
        return error;
    loaded.file_ = file;
    *this = std::move(loaded);
    return {};
}

std::string Project::BuildListName() const {
    return file_.empty() ? "the build list (no project.json was read)"
                         : "the build list of " + file_;
}

// With a name listed twice, the lower index wins.
std::optional<int> Project::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == name)
            return static_cast<int>(i);
    return std::nullopt;
}

const std::string& Project::LayerName(int layer) const {
    // The result is a reference, so the empty answer needs storage that outlives the call.
    static const std::string kNone;
    return layer >= 0 && layer < 32 ? layers_[layer] : kNone;
}

std::optional<int> Project::LayerIndex(std::string_view name) const {
    // Unnamed layers hold empty strings; without this test an empty name would match the first of
    // them.
    if (name.empty())
        return std::nullopt;
    for (int i = 0; i < 32; ++i)
        if (layers_[i] == name)
            return i;
    return std::nullopt;
}

uint32_t Project::LayerMask(const std::vector<std::string>& names) const {
    uint32_t mask = 0;
    // Names on layers 0 and 3 give 1 + 8 = 9. A repeated name sets the same bit again and changes
    // nothing.
    for (const std::string& name : names)
        if (auto index = LayerIndex(name))
            mask |= 1u << *index;
    return mask;
}

bool Project::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return false;
    return (collisionMasks_[a] >> b) & 1u;
}

// Both masks change together, so LayersCollide answers the same whichever layer comes first:
// ignoring 2 and 5 clears bit 5 of mask 2 and bit 2 of mask 5. Layers outside 0..31 are ignored,
// which also keeps the shifts within 32 bits.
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
