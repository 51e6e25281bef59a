/*
 * Keeps the fewest taps per level in one text global and counts a level's par from its solution
 * file. All() parses the text into a map that Best() searches; RecordCompletion() changes one
 * entry of it and has Store() write the whole text anew. Nothing is cached between calls, so each
 * one sees the global as it stands. Par() stands apart and reads only assets.
 */
#include "game/flow/LevelTaps.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/runtime/Engine.h"
#include "game/flow/ScenesData.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

// stoll stops quietly at the first character it can't use, so `used` must reach the end: "12x" is
// refused although stoll reads 12. Empty text and numbers too large for long long throw, and also
// end as nothing.
std::optional<int32_t> WholeNumber(const std::string& text) {
    try {
        size_t used = 0;
        long long number = std::stoll(text, &used);
        if (used != text.size() || number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(number);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Words that All() passed over are not in the map, so they vanish from the global at the next
// store.
void Store(const std::map<int32_t, int32_t>& counts) {
    std::string text;
    for (const auto& [level, taps] : counts)
        text += (text.empty() ? "" : " ") + std::to_string(level) + ":" + std::to_string(taps);
    toolkit::GlobalVariables::Require().Set(LevelTaps::kBestTaps, toolkit::GlobalValue(text));
}

}  // namespace

std::map<int32_t, int32_t> LevelTaps::All() {
    std::optional<toolkit::GlobalValue> value = toolkit::GlobalVariables::Require().Get(kBestTaps);
    std::istringstream words(value ? value->AsText().value_or("") : "");
    std::map<int32_t, int32_t> counts;
    for (std::string word; words >> word;) {
        // The first colon splits the word: "1:2:3" leaves "2:3" as the taps, which WholeNumber
        // refuses.
        size_t colon = word.find(':');
        if (colon == std::string::npos)
            continue;
        std::optional<int32_t> level = WholeNumber(word.substr(0, colon));
        std::optional<int32_t> taps = WholeNumber(word.substr(colon + 1));
        if (!level || !taps || *taps < 0)
            continue;
        // A level written twice keeps its better count.
        auto [entry, added] = counts.emplace(*level, *taps);
        if (!added)
            entry->second = std::min(entry->second, *taps);
    }
    return counts;
}

std::optional<int32_t> LevelTaps::Best(int32_t levelNumber) {
    std::map<int32_t, int32_t> counts = All();
    auto found = counts.find(levelNumber);
    if (found == counts.end())
        return std::nullopt;
    return found->second;
}

void LevelTaps::RecordCompletion(int32_t levelNumber, int32_t taps) {
    if (levelNumber == -1 || taps < 0)
        return;
    std::map<int32_t, int32_t> counts = All();
    auto [entry, added] = counts.emplace(levelNumber, taps);
    // An equal count returns here too, so the global is written only for a new level or a lower
    // count.
    if (!added && entry->second <= taps)
        return;
    entry->second = taps;
    Store(counts);
}

std::optional<int32_t> LevelTaps::Par(int32_t levelNumber) {
    if (!engine::Engine::Exists())
        return std::nullopt;
    engine::AssetDatabase& assets = engine::Engine::Get().Assets();
    std::string file = assets.FilePath("solutions/" + ScenesData::SceneName(levelNumber), ".json");
    // A level without a solution file is an ordinary case and stays silent; a file that is there
    // but can't be read is logged below.
    if (engine::RegularFile::KindOf(file) == engine::RegularFile::Kind::Missing)
        return std::nullopt;
    nlohmann::json events;
    std::string error;
    if (!engine::AssetDatabase::ReadJsonFile(file, events, error)) {
        // The reader names the file by its full path; the log names it as the assets do.
        if (error.starts_with(file))
            error = assets.DisplayPath(file) + error.substr(file.size());
        engine::Log::Error(error);
        return std::nullopt;
    }
    if (!events.is_array()) {
        engine::Log::Error(assets.DisplayPath(file) + ": expected a list of pointer events");
        return std::nullopt;
    }
    int32_t presses = 0;
    for (const nlohmann::json& event : events) {
        auto action = event.is_object() ? event.find("action") : event.end();
        // The end() test must come before the dereference. Entries without an "action" are
        // skipped, and a list without presses gives a par of 0, not nothing.
        if (event.is_object() && action != event.end() && *action == "press")
            ++presses;
    }
    return presses;
}

}  // namespace game
