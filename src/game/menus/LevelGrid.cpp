/*
 * Works out what a level screen needs before it lays out its buttons, the highest level that may
 * be opened and the number of rows, and picks a row's material.
 */
#include "game/menus/LevelGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/flow/Progress.h"
#include "game/flow/ScenesData.h"

namespace game {

LevelGrid LevelGrid::Begin(const ScenesData& catalogue) {
    engine::Log::Info("CreateButtons");
    LevelGrid grid;
    int32_t current = Progress::HighestReached();
    grid.nextLevelNumber = std::max(catalogue.GetNextLevelNumber(current), current);
    engine::Log::Info("currentLevelNumber = " + std::to_string(current));
    engine::Log::Info("nextLevelNumber = " + std::to_string(grid.nextLevelNumber));
    // Divided as floats so that a part-filled last row still counts: 12 levels give 2.4, hence 3
    // rows.
    grid.rows = static_cast<int32_t>(
        std::ceil(static_cast<float>(catalogue.GetLevelCount()) / static_cast<float>(kColumns)));
    engine::Log::Info("yCount = " + std::to_string(grid.rows));
    return grid;
}

std::shared_ptr<engine::Material> LevelGrid::RowMaterial(
    const std::vector<std::shared_ptr<engine::Material>>& materials, int32_t row) {
    if (materials.empty())
        return nullptr;
    // Raised to 0 before the cast, which would turn a negative row into a huge index and so pick
    // the last entry.
    return materials[std::min(static_cast<size_t>(std::max(row, 0)), materials.size() - 1)];
}

}  // namespace game
