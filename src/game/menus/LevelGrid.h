#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
}

namespace game {

class ScenesData;

// What both level screens work out before they lay out their grid of five columns.
struct LevelGrid {
    // Columns in a row.
    static constexpr int32_t kColumns = 5;

    // The highest level that may be opened: the catalogue's successor of the highest level
    // reached (Progress), or that level itself when the successor is lower.
    int32_t nextLevelNumber = 0;
    // Rows the catalogue fills (count / 5, rounded up).
    int32_t rows = 0;

    // Logs "CreateButtons", "currentLevelNumber = ", "nextLevelNumber = " and "yCount = " as it
    // works them out.
    static LevelGrid Begin(const ScenesData& catalogue);
    // The material of row `row`: entry min(row, count - 1); null for an empty list.
    static std::shared_ptr<engine::Material> RowMaterial(
        const std::vector<std::shared_ptr<engine::Material>>& materials, int32_t row);
};

}  // namespace game
