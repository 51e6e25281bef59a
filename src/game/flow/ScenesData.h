#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace game {

// The level catalogue: the level numbers in play order, which level follows which, which is the
// last, and how a number becomes a scene name ("Level" + the number). One asset
// (assets/data/scenes.json) shared by the boot scene, the level manager and the level select;
// never changed at run time.
class ScenesData : public engine::DataAsset {
public:
    // Level numbers in play order; position 0 is the first level.
    std::vector<int32_t> LevelNumbers;

    int32_t GetLevelCount() const;
    // The number at 0-based `index`; 0 when the index is outside the catalogue.
    int32_t GetLevelNumberForIndex(int32_t index) const;
    // Whether `levelNumber` is the last entry.
    bool IsLastLevelNumber(int32_t levelNumber) const;
    // Logs the catalogue, then answers the follower of `currentLevelNumber`: the next entry after
    // its first occurrence, the first entry after the last one or for a number not listed.
    int32_t GetNextLevelNumber(int32_t currentLevelNumber) const;
    // Logs "LoadLevel : N" and loads the scene "LevelN" in place of the current one (at the end
    // of the frame). Returns false, with the reason logged, when that scene cannot be loaded.
    bool LoadLevel(int32_t levelNumber) const;
    // Logs "ShowLevelNumbers" and one line per entry.
    void ShowLevelNumbers() const;

    // The scene of a level: "Level" + the number in decimal ("Level12", "Level-1").
    static std::string SceneName(int32_t levelNumber);
};

}  // namespace game
