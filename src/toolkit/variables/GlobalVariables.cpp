/*
 * Keeps the variables in a vector in definition order, with a map from name to position beside it:
 * lookups go through the map, listing and resets through the vector. The two must change together,
 * so Define adds to both and SetDefinitions empties both before it refills them. Entries are not
 * removed singly, which keeps a stored position right until the next SetDefinitions. A write finds
 * the entry, converts the value to its kind, stores it and then raises revision_.
 */
#include "toolkit/variables/GlobalVariables.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "toolkit/variables/GlobalVariableDefinitions.h"

namespace toolkit {

GlobalVariables* GlobalVariables::Find() {
    if (!engine::Engine::Exists())
        return nullptr;
    return engine::Engine::Get().GetSubsystem<GlobalVariables>();
}

GlobalVariables& GlobalVariables::Require() {
    GlobalVariables* globals = Find();
    QT_ASSERT(globals, "the toolkit is not installed (toolkit::Install)");
    return *globals;
}

void GlobalVariables::SetDefinitions(const GlobalVariableDefinitions& definitions) {
    // Counts the clearing itself, so an empty asset still moves the revision; each Define below
    // adds one more, making 4 for three definitions.
    ++revision_;
    entries_.clear();
    byName_.clear();
    for (const GlobalDefinition& definition : definitions.variables)
        Define(definition);
}

void GlobalVariables::Define(GlobalDefinition definition) {
    ++revision_;
    if (Entry* existing = FindEntry(definition.name)) {
        // The default is copied out before the definition is moved from. The entry keeps its
        // position, so the map needs no change.
        existing->value = definition.defaultValue;
        existing->definition = std::move(definition);
        return;
    }
    // The size before the push is the position the new entry will get. Positions stay good when
    // the vector grows, where pointers to entries would not.
    byName_.emplace(definition.name, entries_.size());
    GlobalValue start = definition.defaultValue;
    entries_.push_back({std::move(definition), std::move(start)});
}

const GlobalDefinition* GlobalVariables::Definition(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &entries_[it->second].definition;
}

std::vector<std::string> GlobalVariables::Names() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_)
        names.push_back(entry.definition.name);
    return names;
}

// The pointer is good only until the next Define or SetDefinitions, either of which may move or
// drop the entries.
GlobalVariables::Entry* GlobalVariables::FindEntry(std::string_view name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::optional<GlobalValue> GlobalVariables::Get(std::string_view name) const {
    auto it = byName_.find(name);
    if (it == byName_.end())
        return std::nullopt;
    return entries_[it->second].value;
}

bool GlobalVariables::Set(std::string_view name, const GlobalValue& value) {
    Entry* entry = FindEntry(name);
    if (!entry) {
        engine::Log::Error("GlobalVariables: no global variable \"" + std::string(name) +
                           "\"; nothing stored");
        return false;
    }
    // Converted into a temporary first, so a failure leaves both the old value and the revision
    // alone.
    std::optional<GlobalValue> converted = value.ConvertedTo(entry->definition.Kind());
    if (!converted) {
        engine::Log::Error("GlobalVariables: cannot store " + value.Describe() + " in the " +
                           std::string(GlobalValue::KindName(entry->definition.Kind())) +
                           " variable \"" + std::string(name) + "\"; nothing stored");
        return false;
    }
    entry->value = std::move(*converted);
    ++revision_;
    return true;
}

bool GlobalVariables::SetInteger(std::string_view name, int64_t value) {
    Entry* entry = FindEntry(name);
    if (entry && entry->definition.Kind() == GlobalKind::Text) {
        // Straight to digits: going through a float would round large numbers.
        entry->value = GlobalValue(std::to_string(value));
        ++revision_;
        return true;
    }
    // An unknown name also comes here, so that Set logs it. A float holds whole numbers exactly up
    // to 16777216; 16777217 would be stored as 16777216.
    return Set(name, GlobalValue(static_cast<float>(value)));
}

void GlobalVariables::ResetSaved() {
    ++revision_;
    for (Entry& entry : entries_)
        if (entry.definition.saved)
            entry.value = entry.definition.defaultValue;
}

void GlobalVariables::ResetAll() {
    ++revision_;
    for (Entry& entry : entries_)
        entry.value = entry.definition.defaultValue;
}

}  // namespace toolkit

namespace toolkit {

void GlobalVariables::DumpState(nlohmann::json& state) const {
    // Starts as an object so that an empty store is written as {} and not as null.
    nlohmann::json globals = nlohmann::json::object();
    for (const std::string& name : Names())
        if (std::optional<GlobalValue> value = Get(name))
            globals[name] = value->ToJson();
    state["globals"] = std::move(globals);
}

}  // namespace toolkit
