#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ScreenLabel;
class ScreenLayout;
}  // namespace engine

namespace game {

class LevelManager;
class PauseMenu;

// The level's own screen, on the root of the level's interface (templates/ui/level_hud): the
// title "Level N of M" in the top band, the pause button, and the way back and away. In a level
// the back key opens the pause menu (and, with the menu up, goes back a step: settings to the
// menu, the menu to the game); losing the player (focus lost, sent to the background) opens it
// too, so the game comes back paused as it was left. A level that has ended (its celebration,
// its fall, a restart on its way) opens no menu. The title and the hint ("Title" and "Hint" under
// this object) sit between the band's buttons; on a screen too narrow for that (a phone held
// upright) the hint moves just under the band, across the screen. It also keeps the level's
// controls in the look the high-contrast setting asks for, from the start and at once when the
// setting changes. Main thread only.
class LevelHud : public engine::Component {
public:
    // Reference pixels between the band's buttons, and between them and the text.
    static constexpr float kGap = 22.0f;
    // The narrowest room between the buttons that keeps the hint beside them, reference pixels.
    static constexpr float kNarrowestMiddle = 760.0f;

    // The level; looked up at start (the scene object "LevelManager").
    engine::Ref<LevelManager> level;

    // "Level 3 of 12"; "Level 3" when the catalogue does not hold the level, "Level" without a
    // number.
    static std::string TitleText(int32_t levelNumber, int32_t levelCount, bool inCatalogue);

    // Opens the pause menu and stops game time; nothing when it is open or the level has ended.
    void Pause();
    // The back key in a level.
    void Back();
    // The pause menu open now, or null.
    PauseMenu* Menu() const { return menu_.Get(); }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Gives every control of the level the look the high-contrast setting asks for.
    void ApplyContrast();
    // Lines the band's buttons up from each corner, each as wide as the screen draws it (a
    // thumb's minimum may make it wider than authored), and returns the room left between them,
    // reference pixels.
    float LayOutButtons(const engine::ScreenLayout& layout);

    engine::Ref<PauseMenu> menu_;
    engine::Ref<engine::ScreenLabel> title_;
    engine::Ref<engine::ScreenLabel> hint_;
    // Whether Start set the screen's back and focus-lost actions, so that OnDestroy restores
    // them.
    bool ownsScreenActions_ = false;
};

}  // namespace game
