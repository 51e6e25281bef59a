#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/menus/LevelGrid.h"
#include "game/menus/LevelSelectArrowButton.h"

namespace engine {
class Material;
class Object;
}  // namespace engine

namespace game {

class LevelSelectBox;
class ScenesData;

// The 3D level select: one box per catalogue entry in rows of five (columns at x = -6, -3, 0,
// 3, 6; rows at y = 3, 0, -3, ... under `buttonContainer`), labelled with its place in the
// catalogue. Boxes of levels not reached yet are locked: a box is open when its level number is
// at most the catalogue's successor of the highest level reached (Progress), or that number
// itself when it is larger. The arrows scroll the container one row (3 units) at a time at 10
// units per second between heights minY and max(minY, maxY), so with three rows or fewer the grid
// stays still. The back action saves the profile and leaves the game. Main thread only.
class LevelSelectManager : public engine::Component {
public:
    using MoveState = LevelSelectArrowButton::MoveState;

    // Scroll speed, units per second.
    static constexpr float speed = 10.0f;
    // Height of one row and spacing of the boxes, units.
    static constexpr float yMoveValue = 3.0f;
    // Columns in a row.
    static constexpr int32_t kColumns = LevelGrid::kColumns;
    // When true every level could be chosen.
    static constexpr bool EnableAllButton = false;

    // The template of one box, carrying a LevelSelectBox; authored.
    engine::TemplateRef levelSelectBoxPrefab;
    // The parent of every box; scrolling moves it up and down; authored.
    engine::Ref<engine::Object> buttonContainer;
    // Box material per row: row r takes entry min(r, count - 1); authored, at least one.
    std::vector<std::shared_ptr<engine::Material>> buttonMaterials;
    // The level catalogue; authored.
    std::shared_ptr<ScenesData> scenesData;
    // Lowest and highest container height; maxY is worked out when the boxes are built.
    int32_t minY = 0;
    int32_t maxY = 0;
    // Whether a scroll step is under way.
    bool buttonsAreMoving = false;

    MoveState MoveInput() const { return moveInput; }
    // The arrow held now; a change to Up or Down while the grid is still starts a scroll.
    void SetMoveInput(MoveState value);
    // Builds the grid (once, at start).
    void CreateButtons();
    // The height that a scroll from `y` towards `direction` aims at, inside the scroll range.
    float TargetHeight(float y, MoveState direction) const;
    // The boxes in catalogue order.
    const std::vector<engine::Ref<LevelSelectBox>>& Boxes() const { return boxes; }

    // Screen buttons: to the character select; a click sound and nothing else.
    void OnClickCharacterButton();
    void OnClickTestButton();
    // Screen buttons: to the page of the player's own levels; to the level editor with a new
    // level of the player's own.
    void OnClickMyLevels();
    void OnClickMakeLevel();

    void Start() override;
    void OnDestroy() override;
    void DumpState(nlohmann::json& state) const override;

private:
    engine::Routine MoveButtons(MoveState direction);
    LevelSelectBox* CreateBox(int32_t index, int32_t nextLevelNumber);
    void ReportField(const char* field, const std::string& problem) const;

    MoveState moveInput = MoveState::Stop;
    std::vector<engine::Ref<LevelSelectBox>> boxes;
};

}  // namespace game
