#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}

namespace game {

class LevelManager;
class SettingsPanel;

// The pause menu over a level: a dim over the game, a card with "Paused" and four buttons,
// Resume, Restart, Level select and Settings. While it is up the engine is paused (game time
// stands still; Engine::SetPaused) and only the menu takes taps. Resume takes it away and lets
// time run on; Restart and Level select let time run and end the level as its retry and list
// buttons do (with the fade, and the advert a restart may bring); Settings shows the settings
// in its place. Lives on its own object under the level's interface; Close() removes it. Main
// thread only.
class PauseMenu : public engine::Component {
public:
    // Above the level's screen and its moments, under the fades.
    static constexpr int kSortOrder = 8600;

    // Puts a pause menu for `level` under `parent` and pauses the game.
    static PauseMenu& Open(engine::Object& parent, LevelManager& level);

    void Resume();
    void Restart();
    void LevelSelect();
    void Settings();
    // The back key: from the settings back to the menu, from the menu back to the game.
    void Back();
    // The settings shown in the menu's place, or null.
    SettingsPanel* ShownSettings() const { return settings_.Get(); }

    void OnDestroy() override;

private:
    void Build();
    // "Level select", or what the level played from the editor or My levels calls leaving it.
    static std::string LeaveLabel();
    void Close();
    void ShowButtons(bool shown);

    engine::Ref<LevelManager> level_;
    engine::Ref<engine::Object> buttons_;
    engine::Ref<SettingsPanel> settings_;
    bool closed_ = false;
};

}  // namespace game
