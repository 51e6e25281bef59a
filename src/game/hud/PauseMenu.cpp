/*
 * Builds the pause menu and keeps the engine's pause in step with the menu's life. Open creates
 * the object, builds its contents and stops time; Resume, Restart and LevelSelect go through
 * Close, which starts time again and destroys the object. OnDestroy covers a menu removed in
 * another way, and closed_ tells the two cases apart. Settings hides the buttons until its panel
 * calls back.
 */
#include "game/hud/PauseMenu.h"

#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/CustomLevelPlay.h"
#include "game/flow/LevelManager.h"
#include "game/hud/ScreenKit.h"
#include "game/hud/SettingsPanel.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Thumb-sized on the reference phone (9 mm at 400 dpi is 142 pixels), with room between them.
constexpr glm::vec2 kButtonSize{560.0f, 142.0f};
// The button's height of 142 plus a gap of 20.
constexpr float kButtonStep = 162.0f;

void PlayClick() {
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::UIButton);
}

}  // namespace

PauseMenu& PauseMenu::Open(engine::Object& parent, LevelManager& level) {
    engine::Object& object = ScreenKit::Child(parent, "PauseMenu");
    auto& menu = object.AddComponent<PauseMenu>();
    menu.level_ = &level;
    menu.Build();
    engine::Engine::Get().SetPaused(true);
    return menu;
}

void PauseMenu::Build() {
    engine::Object& object = GetObject();
    ScreenKit::AddDim(object, kSortOrder);
    engine::Object& buttons = ScreenKit::Child(object, "Buttons");
    // The card, title and buttons hang under this one object, so ShowButtons can hide them
    // together while the dim stays. The dim sorts at 8600, the card at 8601, the text and buttons
    // at 8602.
    buttons_ = &buttons;
    ScreenKit::AddCard(buttons, {0.0f, 0.0f}, {760.0f, 920.0f}, kSortOrder + 1);
    ScreenKit::AddText(buttons, "Title", "Paused", {0.0f, 352.0f}, 84.0f, kSortOrder + 2);
    struct Entry {
        const char* name;
        const char* text;
        void (PauseMenu::*action)();
    };
    // The entries keep only a pointer to this text, so the string must live until the loop is
    // done.
    const std::string leave = LeaveLabel();
    const Entry entries[] = {{"Resume", "Resume", &PauseMenu::Resume},
                             {"Restart", "Restart", &PauseMenu::Restart},
                             {"LevelSelect", leave.c_str(), &PauseMenu::LevelSelect},
                             {"Settings", "Settings", &PauseMenu::Settings}};
    // The four buttons are centred at 200, 38, -124 and -286; the last ends at -357, inside the
    // card's lower edge at -460.
    float y = 200.0f;
    for (const Entry& entry : entries) {
        ScreenKit::AddButton(buttons, entry.name, entry.text, {0.0f, y}, kButtonSize,
                             kSortOrder + 2, *this,
                             [menu = engine::Ref<PauseMenu>(this), action = entry.action] {
                                 if (menu)
                                     ((*menu).*action)();
                             });
        y -= kButtonStep;
    }
}

std::string PauseMenu::LeaveLabel() {
    // A level played from the editor or My levels goes back there, and says so.
    const CustomLevelPlay* custom = CustomLevelPlay::Find();
    if (custom && custom->Plays(engine::Engine::Get().Scenes().ActiveSceneName()) &&
        !custom->LeaveLabel().empty())
        return custom->LeaveLabel();
    return "Level select";
}

void PauseMenu::Close() {
    if (closed_)
        return;
    // Set before the object is destroyed, so that OnDestroy does not unpause again, which could
    // restart time under a menu opened since.
    closed_ = true;
    engine::Engine::Get().SetPaused(false);
    GetObject().GetWorld().Destroy(GetObject());
}

void PauseMenu::OnDestroy() {
    // Gone with its scene (or its parent) while up: time must not stay stopped.
    if (!closed_ && engine::Engine::Exists())
        engine::Engine::Get().SetPaused(false);
    closed_ = true;
}

void PauseMenu::Resume() {
    PlayClick();
    Close();
}

void PauseMenu::Restart() {
    PlayClick();
    Close();
    // Read after Close, so the component must outlive the request to destroy it until this call
    // returns.
    if (level_)
        level_->ReloadScene();
}

void PauseMenu::LevelSelect() {
    PlayClick();
    Close();
    if (level_)
        level_->GoToLevelSelect();
}

void PauseMenu::Settings() {
    if (settings_)
        return;
    PlayClick();
    ShowButtons(false);
    // The panel sorts at 8601, just above the dim. Its callback holds a Ref because the menu may
    // be gone when it runs.
    settings_ =
        &SettingsPanel::Open(GetObject(), kSortOrder + 1, [menu = engine::Ref<PauseMenu>(this)] {
            if (menu)
                menu->ShowButtons(true);
        });
}

void PauseMenu::Back() {
    // A panel already being destroyed counts as closed, so the back key then resumes the game.
    if (SettingsPanel* settings = settings_.Get();
        settings && !settings->GetObject().IsDestroying()) {
        settings->Done();
        return;
    }
    Resume();
}

void PauseMenu::ShowButtons(bool shown) {
    if (buttons_)
        buttons_->SetActive(shown);
}

}  // namespace game
