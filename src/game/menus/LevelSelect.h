#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/menus/LevelGrid.h"

namespace engine {
class Material;
class Object;
}  // namespace engine

namespace game {

class LevelSelectButton;
class ScenesData;

// The flat level screen: one screen button per catalogue entry in rows of five inside a screen
// panel (`buttonContainer`), each labelled with its place in the catalogue and loading its level
// when clicked. Every level can be chosen here; the 3D level select (LevelSelectManager) is the
// one the game shows, this one is for tests and level authors
// (assets/scenes/LevelSelectFlat.json). Main thread only.
class LevelSelect : public engine::Component {
public:
    // Every level may be chosen.
    static constexpr bool EnableAllButton = true;
    // Columns in a row.
    static constexpr int32_t kColumns = LevelGrid::kColumns;

    // The template of one button, carrying a LevelSelectButton and a ScreenButton; authored.
    engine::TemplateRef levelSelectButtonPrefab;
    // The parent of the buttons, carrying a ScreenPanel; authored.
    engine::Ref<engine::Object> buttonContainer;
    // Image material per row: row r takes entry min(r, count - 1); authored.
    std::vector<std::shared_ptr<engine::Material>> buttonMaterials;
    // The level catalogue; authored.
    std::shared_ptr<ScenesData> scenesData;

    // Builds the buttons (once, at start).
    void CreateButtons();
    // The buttons in catalogue order.
    const std::vector<engine::Ref<LevelSelectButton>>& Buttons() const { return buttons; }
    // Screen buttons: to the character select; a click sound and nothing else.
    void OnClickCharacterButton();
    void OnClickTestButton();

    void Start() override;

private:
    void ReportField(const char* field, const std::string& problem) const;

    std::vector<engine::Ref<LevelSelectButton>> buttons;
};

}  // namespace game
