/*
 * Fills in and lays out a level's interface and links the screen's back and focus-lost actions to
 * the pause menu. Start finds the labels, writes the title, applies the contrast setting and
 * installs the actions; LateUpdate measures the buttons and fits the text to the room left;
 * OnDestroy undoes the subscriptions. Pause and Back share menu_, which tells whether a menu is
 * already up.
 */
#include "game/hud/LevelHud.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/ScreenLayout.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/controls/ButtonObjectBase.h"
#include "game/flow/CustomLevelPlay.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ScenesData.h"
#include "game/hud/PauseMenu.h"
#include "game/services/GameSettings.h"

namespace game {

std::string LevelHud::TitleText(int32_t levelNumber, int32_t levelCount, bool inCatalogue) {
    // A negative number stands for no number.
    if (levelNumber < 0)
        return "Level";
    std::string title = "Level " + std::to_string(levelNumber);
    if (inCatalogue)
        title += " of " + std::to_string(levelCount);
    return title;
}

void LevelHud::Start() {
    // A level that is already set is kept; the search is only the fallback.
    if (!level)
        if (engine::Object* manager = GetObject().GetWorld().Find("LevelManager"))
            level = manager->GetComponent<LevelManager>();
    // Gives null when the child or its label is missing, so later uses test the Ref first.
    auto childLabel = [this](const char* name) -> engine::ScreenLabel* {
        engine::Transform* child = GetTransform().FindChild(name);
        return child ? child->GetObject().GetComponent<engine::ScreenLabel>() : nullptr;
    };
    title_ = childLabel("Title");
    hint_ = childLabel("Hint");
    if (engine::ScreenLabel* title = title_.Get(); title && level) {
        const ScenesData* catalogue = level->scenesData.get();
        const int32_t number = level->LevelNumber();
        bool listed =
            catalogue && std::find(catalogue->LevelNumbers.begin(), catalogue->LevelNumbers.end(),
                                   number) != catalogue->LevelNumbers.end();
        title->text = TitleText(number, catalogue ? catalogue->GetLevelCount() : 0, listed);
        // A level of the player's own, or one the editor is trying out, goes by its own name.
        const CustomLevelPlay* custom = CustomLevelPlay::Find();
        if (custom && custom->Plays(engine::Engine::Get().Scenes().ActiveSceneName()))
            title->text = custom->Title();
    }
    ApplyContrast();
    if (GameSettings* settings = GameSettings::instance())
        settings->OnChanged.Attach(this, &LevelHud::ApplyContrast);
    // The screen's actions are set globally and may be called after this object is gone, so they
    // hold a Ref and test it.
    engine::Ref<LevelHud> self(this);
    ownsScreenActions_ = true;
    engine::Screen::SetBackAction([self] {
        if (self)
            self->Back();
    });
    engine::Screen::SetFocusLostAction([self] {
        if (self)
            self->Pause();
    });
}

float LevelHud::LayOutButtons(const engine::ScreenLayout& layout) {
    float width = static_cast<float>(layout.ScreenSize().x) / layout.Scale();
    // Each corner's buttons in the order they stand from the corner inwards (scene order).
    float reach[2] = {0.0f, 0.0f};  // left, right: reference pixels taken from the edge
    for (engine::Transform* child : GetTransform().Children()) {
        auto* button = child->GetObject().GetComponent<engine::ScreenButton>();
        // A hidden or disabled button takes no room, and the next one moves into its place.
        if (!button || !button->IsActiveAndEnabled())
            continue;
        const bool right = button->anchor == engine::Anchor::TopRight;
        if (!right && button->anchor != engine::Anchor::TopLeft)
            continue;
        float& taken = reach[right ? 1 : 0];
        // With a gap of 22, a first button 142 wide stands at 22 and ends at 164, so the second
        // starts at 186. RectIn gives screen pixels, hence the division by the scale.
        button->offset.x = taken + kGap;
        taken = button->offset.x + button->RectIn(layout).width / layout.Scale();
    }
    // The text is centred, so the fuller side counts twice: on a width of 1920 with 164 taken on
    // the left and nothing on the right, 1920 - 2 * (164 + 22) leaves 1548.
    return width - 2.0f * (std::max(reach[0], reach[1]) + kGap);
}

void LevelHud::LateUpdate() {
    engine::ScreenLayout layout = engine::ScreenLayout::Current();
    float width = static_cast<float>(layout.ScreenSize().x) / layout.Scale();
    // The buttons are placed first because the text depends on the room they leave. A width of
    // 1080 with 164 taken leaves 708, under 760, so the narrow layout is used.
    float middle = LayOutButtons(layout);
    bool wide = middle >= kNarrowestMiddle;
    if (engine::ScreenLabel* title = title_.Get()) {
        title->fontSize = wide ? 58.0f : 44.0f;
        title->maxWidth = wide ? middle : 0.0f;
    }
    if (engine::ScreenLabel* hint = hint_.Get()) {
        // The band's height is in screen pixels; dividing by the scale gives reference pixels, and
        // 12 more keep the hint clear of it.
        float below = layout.TopBandPixels() / layout.Scale() + 12.0f;
        hint->offset = {0.0f, wide ? 96.0f : below};
        hint->maxWidth = wide ? middle : width - 80.0f;
    }
}

void LevelHud::ApplyContrast() {
    const bool on = GameSettings::HighContrast();
    // The controls are searched for on each call, so no list of them has to be kept up to date.
    for (ButtonObjectBase* control : GetObject().GetWorld().FindAll<ButtonObjectBase>(true))
        control->SetHighContrast(on);
}

void LevelHud::OnDestroy() {
    if (GameSettings* settings = GameSettings::instance())
        settings->OnChanged.DetachAll(this);
    // Only what it set: a screen that never started (the editor's picture of a level) leaves
    // the editor's back action alone.
    if (!ownsScreenActions_)
        return;
    engine::Screen::SetBackAction({});
    engine::Screen::SetFocusLostAction({});
}

void LevelHud::Pause() {
    // Opening a second menu would lose hold of the first, so a menu that is still referenced
    // blocks this.
    if (menu_ || !level || level->Leaving())
        return;
    menu_ = &PauseMenu::Open(GetObject(), *level);
}

void LevelHud::Back() {
    if (PauseMenu* menu = menu_.Get(); menu && !menu->GetObject().IsDestroying()) {
        menu->Back();
        return;
    }
    // A menu on its way out may still be referenced. Dropping it lets Pause get past its own test
    // and open a new one.
    menu_.Reset();
    Pause();
}

}  // namespace game
