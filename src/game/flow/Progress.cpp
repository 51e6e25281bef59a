/*
 * Works out what the player has reached from saved globals and records a new goal in them.
 * CompletedLevels() prefers the stored list and otherwise derives one from the catalogue and
 * HighestReached(). RecordGoal() starts from that result, so a derived list is written out with
 * the goal and later reads find it stored.
 */
#include "game/flow/Progress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "game/flow/ScenesData.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

int32_t ReadWholeNumber(const char* name) {
    std::optional<toolkit::GlobalValue> value = toolkit::GlobalVariables::Require().Get(name);
    std::optional<float> number = value ? value->AsNumber() : std::nullopt;
    if (!number || std::isnan(*number))
        return 0;
    // A float can't hold 2147483647, the nearest being 2147483648, so the test is against that
    // with >=. Casting a value outside the int32_t range would be undefined behaviour.
    if (*number >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (*number <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(*number);
}

std::optional<std::set<int32_t>> StoredCompleted() {
    std::optional<toolkit::GlobalValue> value =
        toolkit::GlobalVariables::Require().Get(Progress::kCompletedLevels);
    std::string text = value ? value->AsText().value_or("") : "";
    // A blank record counts as none and lets the catalogue answer. Text holding only unreadable
    // words still counts as a record, with an empty set.
    if (text.find_first_not_of(' ') == std::string::npos)
        return std::nullopt;
    std::set<int32_t> numbers;
    std::istringstream words(text);
    // A word that is not a whole number (a hand-edited profile) is passed over.
    for (std::string word; words >> word;) {
        try {
            size_t used = 0;
            long long number = std::stoll(word, &used);
            if (used == word.size() && number >= std::numeric_limits<int32_t>::min() &&
                number <= std::numeric_limits<int32_t>::max())
                numbers.insert(static_cast<int32_t>(number));
        } catch (const std::exception&) {
        }
    }
    return numbers;
}

}  // namespace

int32_t Progress::HighestReached() {
    return std::max(ReadWholeNumber(kHighestLevelNumber), ReadWholeNumber(kLevelNumber));
}

std::set<int32_t> Progress::CompletedLevels(const ScenesData* catalogue) {
    if (std::optional<std::set<int32_t>> stored = StoredCompleted())
        return *stored;
    std::set<int32_t> completed;
    if (!catalogue)
        return completed;
    int32_t highest = HighestReached();
    const std::vector<int32_t>& numbers = catalogue->LevelNumbers;
    // The range follows play order, not numeric order: with a catalogue of 1, 3, 2, 4 and a
    // highest of 2, levels 1, 3 and 2 are completed.
    auto reached = std::find(numbers.begin(), numbers.end(), highest);
    if (reached != numbers.end())
        completed.insert(numbers.begin(), reached + 1);
    return completed;
}

void Progress::RecordGoal(int32_t levelNumber, const ScenesData* catalogue) {
    // Read before anything is written: an old profile's completed levels come from its
    // "LevelNumber", which the goal is about to overwrite.
    std::set<int32_t> completed = CompletedLevels(catalogue);
    int32_t highest = HighestReached();
    if (levelNumber != -1)
        completed.insert(levelNumber);
    toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();
    // The maximum keeps a replay from lowering the value: with 7 reached, the goal of level 3
    // writes 7 again. As `highest` also takes in "LevelNumber", an older profile's progress is
    // carried over here.
    globals.Set(kHighestLevelNumber, std::max(highest, levelNumber));
    std::string text;
    for (int32_t number : completed)
        text += (text.empty() ? "" : " ") + std::to_string(number);
    globals.Set(kCompletedLevels, toolkit::GlobalValue(text));
}

}  // namespace game
