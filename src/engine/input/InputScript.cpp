/*
 * Turns a JSON list into a time-sorted list of input events, checking each value as it goes.
 * LoadFile and LoadText only obtain the document; both end in LoadJson, which runs ReadEvent on
 * each entry. The small readers report problems through a shared FieldReader and return false, and
 * the first problem stops the load. Nested FieldReader::Scope objects track the place in the
 * document, so a message points at the exact value.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldReader.h"

namespace engine {
namespace {

// Shown in the unknown-field message only; the check in ReadEvent spells the names out itself, so
// a new field must be added in both places.
constexpr const char* kFields = "time, action, target, screen, pointer";

bool ReadTime(const nlohmann::json& entry, FieldReader& reader, double& out) {
    if (!entry.contains("time")) {
        // Reported before the "time" scope opens, so the message points at the event, as there is
        // no value to point at.
        reader.Error("missing \"time\" (seconds from the start of the run)");
        return false;
    }
    FieldReader::Scope scope(reader, std::string("time"));
    const nlohmann::json& value = entry["time"];
    if (!value.is_number()) {
        reader.Expected("a number of seconds", value);
        return false;
    }
    double seconds = value.get<double>();
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too.
    if (!(seconds >= 0.0)) {
        reader.Expected("a time of 0 or more seconds", value);
        return false;
    }
    out = seconds;
    return true;
}

bool ReadAction(const nlohmann::json& entry, FieldReader& reader, InputScript::Action& out) {
    if (!entry.contains("action")) {
        reader.Error("missing \"action\" (\"press\", \"release\" or \"move\")");
        return false;
    }
    FieldReader::Scope scope(reader, std::string("action"));
    const nlohmann::json& value = entry["action"];
    // A value that is not a string matches none of the names and ends in the same error as a wrong
    // name.
    std::string name = value.is_string() ? value.get<std::string>() : std::string();
    if (name == "press") {
        out = InputScript::Action::Press;
    } else if (name == "release") {
        out = InputScript::Action::Release;
    } else if (name == "move") {
        out = InputScript::Action::Move;
    } else {
        reader.Expected("\"press\", \"release\" or \"move\"", value);
        return false;
    }
    return true;
}

bool ReadScreenPoint(const nlohmann::json& value, FieldReader& reader, glm::vec2& out) {
    if (!value.is_array() || value.size() != 2) {
        reader.Expected("[x, y] from 0 to 1", value);
        return false;
    }
    for (size_t i = 0; i < 2; ++i) {
        FieldReader::Scope scope(reader, i);
        const nlohmann::json& coordinate = value[i];
        // Both ends are allowed, so 0 and 1 name the screen's edges; the negated comparisons
        // refuse NaN as well.
        if (!coordinate.is_number() || !(coordinate.get<double>() >= 0.0) ||
            !(coordinate.get<double>() <= 1.0)) {
            reader.Expected("a number from 0 to 1", coordinate);
            return false;
        }
        out[static_cast<int>(i)] = coordinate.get<float>();
    }
    return true;
}

// Reads where the event is aimed. It depends on out.action, because only a release may go without
// an aim, so ReadAction has to run before it.
bool ReadAim(const nlohmann::json& entry, FieldReader& reader, InputScript::Event& out) {
    bool hasTarget = entry.contains("target");
    bool hasScreen = entry.contains("screen");
    if (hasTarget && hasScreen) {
        reader.Error("expected either \"target\" or \"screen\", not both");
        return false;
    }
    if (hasTarget) {
        FieldReader::Scope scope(reader, std::string("target"));
        const nlohmann::json& value = entry["target"];
        if (!value.is_string() || value.get<std::string>().empty()) {
            reader.Expected("an object path", value);
            return false;
        }
        out.target = value.get<std::string>();
        return true;
    }
    if (hasScreen) {
        FieldReader::Scope scope(reader, std::string("screen"));
        glm::vec2 point{0.0f};
        if (!ReadScreenPoint(entry["screen"], reader, point))
            return false;
        out.screen = point;
        return true;
    }
    // A release can simply lift the pointer where it is.
    if (out.action == InputScript::Action::Release)
        return true;
    reader.Error("missing \"target\" (an object path) or \"screen\" ([x, y] from 0 to 1)");
    return false;
}

bool ReadPointer(const nlohmann::json& entry, FieldReader& reader, int& out) {
    // Leaves `out` alone when the field is absent, which keeps the event's default of 1.
    if (!entry.contains("pointer"))
        return true;
    FieldReader::Scope scope(reader, std::string("pointer"));
    const nlohmann::json& value = entry["pointer"];
    // Checked as 64 bits before narrowing: 2147483648 would not fit an int and is refused here
    // instead of wrapping to a negative id.
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > INT_MAX) {
        reader.Expected("a pointer id (0 for the mouse, 1 or more for fingers)", value);
        return false;
    }
    out = static_cast<int>(value.get<int64_t>());
    return true;
}

bool ReadEvent(const nlohmann::json& entry, FieldReader& reader, InputScript::Event& out) {
    if (!entry.is_object()) {
        reader.Expected("an input event {\"time\", \"action\", \"target\" or \"screen\"}", entry);
        return false;
    }
    for (const auto& [key, value] : entry.items()) {
        // Unknown names are errors rather than skipped, so a misspelt "pointr" cannot quietly fall
        // back to the default pointer.
        if (key != "time" && key != "action" && key != "target" && key != "screen" &&
            key != "pointer") {
            FieldReader::Scope scope(reader, key);
            reader.Error(std::string("unknown field (one of ") + kFields + ")");
            return false;
        }
    }
    // The && chain stops at the first failure, so an event reports one error, and it puts the
    // action before the aim.
    return ReadTime(entry, reader, out.time) && ReadAction(entry, reader, out.action) &&
           ReadAim(entry, reader, out) && ReadPointer(entry, reader, out.pointerId);
}

}  // namespace

Status InputScript::LoadFile(const std::string& path, InputScript& out) {
    nlohmann::json document;
    std::string error;
    if (!AssetDatabase::ReadJsonFile(path, document, error))
        return Status::Error(error);
    return LoadJson(document, path, out);
}

Status InputScript::LoadText(const std::string& text, const std::string& file, InputScript& out) {
    nlohmann::json document;
    std::string error;
    if (!AssetDatabase::ParseJson(text, file, document, error))
        return Status::Error(error);
    return LoadJson(document, file, out);
}

// Builds the script in a local and moves it to `out` only at the end, so an error part way through
// leaves the caller's script as it was.
Status InputScript::LoadJson(const nlohmann::json& document, const std::string& file,
                             InputScript& out) {
    FieldReader reader(file, nullptr);
    if (!document.is_array()) {
        reader.Expected("a list of input events", document);
        return Status::Error(reader.Errors().front());
    }
    InputScript script;
    script.file_ = file;
    script.events_.reserve(document.size());
    for (size_t i = 0; i < document.size(); ++i) {
        // Opened before Where() is read, so event.where holds this entry's own index, "/3" for the
        // fourth.
        FieldReader::Scope scope(reader, i);
        Event event;
        event.where = reader.Where().to_string();
        if (!ReadEvent(document[i], reader, event))
            return Status::Error(reader.Errors().front());
        script.events_.push_back(std::move(event));
    }
    // The player walks the list once from the front and stops at the first event not yet due, so
    // it must be sorted. Times 1.0, 0.5, 1.0 become 0.5 and then the two 1.0 events in file order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    out = std::move(script);
    return {};
}

}  // namespace engine
