#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace game {

// The taps of a level: the fewest with which the player has completed it, kept per level in the
// profile, and its par, the taps of its recorded solution (assets/solutions/LevelN.json: every
// press in it). A tap is a finger put down on one of the level's own controls (LevelManager
// counts them). The record is the saved global "BestTaps", pairs of level number and taps as
// decimal text ("1:1 2:10 19:7"); a profile saved before it existed has no counts, and a word
// that is not such a pair (a hand-edited profile) is passed over. Reads and writes the running
// engine's globals and assets; main thread only.
class LevelTaps {
public:
    static constexpr const char* kBestTaps = "BestTaps";

    // The fewest taps recorded for `levelNumber`, or nothing when it has none.
    static std::optional<int32_t> Best(int32_t levelNumber);
    // Every recorded count, by level number.
    static std::map<int32_t, int32_t> All();
    // A completion of `levelNumber` with `taps` taps: kept when the level has no count yet or a
    // higher one (not saved yet: the goal's save keeps it). A level without a number (-1) or a
    // negative count is not recorded.
    static void RecordCompletion(int32_t levelNumber, int32_t taps);
    // The taps of the level's solution, or nothing when it has no readable solution (a damaged
    // file is logged, naming the file and the place).
    static std::optional<int32_t> Par(int32_t levelNumber);
    // Whether `best` makes par: no more taps than the solution.
    static bool MakesPar(std::optional<int32_t> best, std::optional<int32_t> par) {
        return best && par && *best <= *par;
    }
};

}  // namespace game
