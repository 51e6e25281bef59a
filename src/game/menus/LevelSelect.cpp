/*
 * Fills a screen panel with one button per level of the catalogue and answers two further screen
 * buttons. Start runs CreateButtons, which takes the row count from LevelGrid, sizes the panel by
 * it, then makes each button from the template and gives it its place, level, label and material.
 * A missing catalogue, panel or template is logged and ends the build early.
 */
#include "game/menus/LevelSelect.h"

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenPanel.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "game/menus/LevelGrid.h"
#include "game/menus/LevelSelectButton.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Spacing of the buttons and the panel's margin below the last row, reference pixels.
constexpr float kButtonSpacing = 300.0f;
constexpr float kPanelMargin = 100.0f;

void PlayClick() {
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::UIButton);
}

}  // namespace

void LevelSelect::Start() {
    CreateButtons();
}

void LevelSelect::CreateButtons() {
    buttons.clear();
    if (!scenesData) {
        ReportField("scenesData", "is not set; the screen stays empty");
        return;
    }
    LevelGrid grid = LevelGrid::Begin(*scenesData);
    engine::ScreenPanel* panel =
        buttonContainer ? buttonContainer->GetComponent<engine::ScreenPanel>() : nullptr;
    if (!panel) {
        ReportField("buttonContainer", "has no ScreenPanel; the screen stays empty");
        return;
    }
    // Set before the template is checked, so the panel is resized even when no button can be made.
    // 12 levels fill 3 rows, which gives 300 * 3 + 100 = 1000.
    panel->size.y = kButtonSpacing * static_cast<float>(grid.rows) + kPanelMargin;
    if (!levelSelectButtonPrefab) {
        ReportField("levelSelectButtonPrefab", "is not set; the screen stays empty");
        return;
    }
    for (int32_t i = 0; i < scenesData->GetLevelCount(); ++i) {
        int32_t row = i / kColumns;
        int32_t column = i % kColumns;
        // Columns stand at x = -700, -400, -100, 200 and 500, and rows go down from y = -100.
        // Index 7 is row 1, column 2, so it lands at (-100, -400).
        glm::vec2 position(kButtonSpacing * static_cast<float>(column) - 700.0f,
                           -kButtonSpacing * static_cast<float>(row) - 100.0f);
        engine::Object* object = engine::Instantiate(
            levelSelectButtonPrefab, glm::vec3(position, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
            &buttonContainer->GetTransform());
        if (!object)
            return;
        auto* button = object->GetComponent<LevelSelectButton>();
        auto* look = object->GetComponent<engine::ScreenButton>();
        if (!button || !look) {
            ReportField("levelSelectButtonPrefab",
                        "makes \"" + object->Path() +
                            "\", which lacks a LevelSelectButton or a ScreenButton; no buttons");
            // The object was made under the container, so it is removed before giving up;
            // otherwise a button without level or label would stay there.
            GetObject().GetWorld().DestroyNow(*object);
            return;
        }
        look->anchoredPosition = position;
        // The level to load comes from the catalogue while the label is the place in it, counted
        // from 1, so the two can differ.
        button->LevelNumber = scenesData->GetLevelNumberForIndex(i);
        button->SetButtonText(std::to_string(i + 1));
        button->SetImageMaterial(LevelGrid::RowMaterial(buttonMaterials, row));
        buttons.emplace_back(button);
    }
}

void LevelSelect::OnClickCharacterButton() {
    PlayClick();
    // Through the fade; a scene that cannot be loaded is logged there.
    SceneTransitions::LoadScene("CharacterSelect");
}

void LevelSelect::OnClickTestButton() {
    PlayClick();
}

void LevelSelect::ReportField(const char* field, const std::string& problem) const {
    engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": field " + field + " " +
                       problem);
}

}  // namespace game
