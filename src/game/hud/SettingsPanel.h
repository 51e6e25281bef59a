#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/services/GameSettings.h"

namespace engine {
class ScreenButton;
class ScreenLabel;
}  // namespace engine

namespace game {

// The settings card: sound effects and music, each with a quieter and a louder step of 10% and
// an on/off switch, and switches for reduced motion and high-contrast controls, then Done. Every
// tap changes the setting at once (GameSettings::Change: saved in the profile and applied) and
// the card shows the new value. Lives on its own object; `onDone` runs when the player is done.
// Main thread only.
class SettingsPanel : public engine::Component {
public:
    static constexpr float kVolumeStep = 0.1f;

    // Puts a settings card under `parent` at `sortOrder`; `onDone` is called by Done.
    static SettingsPanel& Open(engine::Object& parent, int sortOrder, std::function<void()> onDone);

    // What a volume box and a switch read: "70%", "On", "Off".
    static std::string VolumeText(float volume);
    static std::string SwitchText(bool on);

    void EffectsQuieter();
    void EffectsLouder();
    void ToggleEffects();
    void MusicQuieter();
    void MusicLouder();
    void ToggleMusic();
    void ToggleReducedMotion();
    void ToggleHighContrast();
    void Done();

private:
    void Build(int sortOrder);
    void Change(const std::function<void(SettingsValues&)>& edit);
    void Refresh();

    std::function<void()> onDone_;
    engine::Ref<engine::ScreenLabel> effectsValue_;
    engine::Ref<engine::ScreenLabel> musicValue_;
    engine::Ref<engine::ScreenButton> effectsSwitch_;
    engine::Ref<engine::ScreenButton> musicSwitch_;
    engine::Ref<engine::ScreenButton> motionSwitch_;
    engine::Ref<engine::ScreenButton> contrastSwitch_;
};

}  // namespace game
