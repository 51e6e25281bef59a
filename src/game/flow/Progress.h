#pragma once

#include <cstdint>
#include <set>

namespace game {

class ScenesData;

// What the player has reached, kept so that replaying an earlier level never locks a later one
// again. "LevelNumber" is the last level whose goal was reached and moves back when an earlier
// level is replayed (the boot picks the next level from it); beside it the profile keeps
// "HighestLevelNumber", the highest level number whose goal was ever reached, and
// "CompletedLevels", the numbers of every completed level as decimal text separated by spaces
// ("1 2 5"). A profile saved before these two existed reads as if its "LevelNumber" were the
// highest reached and every level up to it in the catalogue were completed. Reads and writes the
// running engine's global variables; main thread only.
class Progress {
public:
    static constexpr const char* kLevelNumber = "LevelNumber";
    static constexpr const char* kHighestLevelNumber = "HighestLevelNumber";
    static constexpr const char* kCompletedLevels = "CompletedLevels";

    // The highest level reached: the larger of "HighestLevelNumber" and "LevelNumber" (missing
    // values read as 0, fractions are cut off).
    static int32_t HighestReached();
    // The completed level numbers. Without a "CompletedLevels" record, the catalogue's levels
    // up to and including the highest reached (none when it is not in the catalogue).
    static std::set<int32_t> CompletedLevels(const ScenesData* catalogue);
    // Records the goal of `levelNumber` in the two progress globals, before the caller writes
    // "LevelNumber" and saves; `catalogue` (may be null) reads an old profile's completed levels.
    // A level without a number (-1) is not recorded as completed.
    static void RecordGoal(int32_t levelNumber, const ScenesData* catalogue);
};

}  // namespace game
