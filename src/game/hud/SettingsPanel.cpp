/*
 * Shows the settings card and turns each tap on it into a change of the game's settings. Open
 * creates the component on an object of its own, stores the callback, builds the controls and then
 * fills them in; Build leaves the volume and switch texts empty, so Refresh has to follow it. A
 * tap on a setting runs its small handler, which passes an edit to Change; Change applies it
 * through GameSettings and refreshes the card. The panel holds no settings itself, only references
 * to the labels and buttons whose look depends on them.
 */
#include "game/hud/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/hud/ScreenKit.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// Columns of a row, reference pixels from the card's centre; every button is thumb-sized on the
// reference phone (142 pixels).
constexpr float kRowLabelX = -330.0f;
constexpr float kRowLabelWidth = 330.0f;
constexpr float kQuieterX = -20.0f;
constexpr float kValueX = 135.0f;
constexpr float kLouderX = 290.0f;
constexpr float kSwitchX = 470.0f;
constexpr float kWideSwitchX = 290.0f;
constexpr glm::vec2 kStepSize{142.0f, 142.0f};
constexpr glm::vec2 kSwitchSize{170.0f, 142.0f};
constexpr glm::vec2 kWideSwitchSize{300.0f, 142.0f};
// Rows from the top.
constexpr float kRows[] = {240.0f, 75.0f, -90.0f, -255.0f};

// A volume moved a step of kVolumeStep, landing on whole steps despite float sums.
float Stepped(float volume, float steps) {
    // Rounding the count of steps keeps repeated taps from drifting off the grid: 0.7 with -1
    // gives round(7 - 1) * 0.1 = 0.6. A volume between steps snaps as it moves: 0.74 with +1 gives
    // round(8.4) * 0.1 = 0.8.
    float moved =
        std::round(volume / SettingsPanel::kVolumeStep + steps) * SettingsPanel::kVolumeStep;
    // At the ends a further tap changes nothing: 1.0 and one step up makes 1.1, which is cut back
    // to 1.
    return std::clamp(moved, 0.0f, 1.0f);
}

void PlayClick() {
    // With no SoundManager the tap is silent, yet the action behind it still runs.
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::UIButton);
}

}  // namespace

std::string SettingsPanel::VolumeText(float volume) {
    // Rounds before the cast, which would otherwise cut a product such as 69.99 down to 69%. The
    // clamp comes first, so 1.2 reads 100%.
    return std::to_string(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f))) +
           "%";
}

std::string SettingsPanel::SwitchText(bool on) {
    return on ? "On" : "Off";
}

SettingsPanel& SettingsPanel::Open(engine::Object& parent, int sortOrder,
                                   std::function<void()> onDone) {
    // The panel needs its own child object because Done destroys the object it sits on; placed
    // straight on `parent`, closing the card would remove the parent too.
    engine::Object& object = ScreenKit::Child(parent, "Settings");
    auto& panel = object.AddComponent<SettingsPanel>();
    panel.onDone_ = std::move(onDone);
    panel.Build(sortOrder);
    panel.Refresh();
    return panel;
}

void SettingsPanel::Build(int sortOrder) {
    engine::Object& object = GetObject();
    // Texts and buttons go one order above the card so that its background does not cover them.
    const int front = sortOrder + 1;
    ScreenKit::AddCard(object, {0.0f, 0.0f}, {1200.0f, 990.0f}, sortOrder);
    ScreenKit::AddText(object, "Title", "Settings", {0.0f, 400.0f}, 76.0f, front);
    // Makes a button callback from a member function. It holds a Ref and tests it at each tap, so
    // a tap that finds the reference empty does nothing.
    auto bind = [this](void (SettingsPanel::*action)()) {
        return [panel = engine::Ref<SettingsPanel>(this), action] {
            if (panel)
                ((*panel).*action)();
        };
    };
    // Adds one volume row. `value` and `onOff` are the panel's own members, filled here so that
    // Refresh can reach the controls later; `name` prefixes the object names, as in
    // "EffectsLouder".
    auto volumeRow = [&](const char* name, const char* text, float y,
                         void (SettingsPanel::*quieter)(), void (SettingsPanel::*louder)(),
                         void (SettingsPanel::*toggle)(), engine::Ref<engine::ScreenLabel>& value,
                         engine::Ref<engine::ScreenButton>& onOff) {
        std::string prefix(name);
        ScreenKit::AddText(object, prefix + "Label", text, {kRowLabelX, y}, 46.0f, front,
                           kRowLabelWidth);
        ScreenKit::AddButton(object, prefix + "Quieter", "−", {kQuieterX, y}, kStepSize, front,
                             *this, bind(quieter));
        value = &ScreenKit::AddText(object, prefix + "Value", "", {kValueX, y}, 44.0f, front);
        ScreenKit::AddButton(object, prefix + "Louder", "+", {kLouderX, y}, kStepSize, front, *this,
                             bind(louder));
        onOff = &ScreenKit::AddButton(object, prefix + "Switch", "", {kSwitchX, y}, kSwitchSize,
                                      front, *this, bind(toggle));
    };
    volumeRow("Effects", "Sound effects", kRows[0], &SettingsPanel::EffectsQuieter,
              &SettingsPanel::EffectsLouder, &SettingsPanel::ToggleEffects, effectsValue_,
              effectsSwitch_);
    volumeRow("Music", "Music", kRows[1], &SettingsPanel::MusicQuieter, &SettingsPanel::MusicLouder,
              &SettingsPanel::ToggleMusic, musicValue_, musicSwitch_);
    auto switchRow = [&](const char* name, const char* text, float y,
                         void (SettingsPanel::*toggle)(),
                         engine::Ref<engine::ScreenButton>& onOff) {
        std::string prefix(name);
        ScreenKit::AddText(object, prefix + "Label", text, {kRowLabelX, y}, 46.0f, front,
                           kRowLabelWidth);
        onOff = &ScreenKit::AddButton(object, prefix + "Switch", "", {kWideSwitchX, y},
                                      kWideSwitchSize, front, *this, bind(toggle));
    };
    switchRow("Motion", "Reduced motion", kRows[2], &SettingsPanel::ToggleReducedMotion,
              motionSwitch_);
    switchRow("Contrast", "High contrast", kRows[3], &SettingsPanel::ToggleHighContrast,
              contrastSwitch_);
    ScreenKit::AddButton(object, "Done", "Done", {0.0f, -405.0f}, {400.0f, 142.0f}, front, *this,
                         bind(&SettingsPanel::Done));
}

// Edits a full copy of the current settings, so the fields `edit` leaves alone are handed back as
// they were. Refresh comes last because it reads GameSettings again and would otherwise show the
// old values.
void SettingsPanel::Change(const std::function<void(SettingsValues&)>& edit) {
    PlayClick();
    SettingsValues values = GameSettings::Current();
    edit(values);
    GameSettings::Change(values);
    Refresh();
}

void SettingsPanel::Refresh() {
    SettingsValues values = GameSettings::Current();
    auto showSwitch = [](engine::Ref<engine::ScreenButton>& button, bool on) {
        if (!button)
            return;
        button->text = SwitchText(on);
        button->color = on ? ScreenKit::kAccent : glm::vec4(0.86f, 0.88f, 0.92f, 1.0f);
        button->textColor = on ? glm::vec4(1.0f) : ScreenKit::kInk;
    };
    if (effectsValue_)
        effectsValue_->text = VolumeText(values.effectsVolume);
    if (musicValue_)
        musicValue_->text = VolumeText(values.musicVolume);
    // The settings store muting while the card shows sound being on, hence the negation. The
    // volume text ignores muting: effects muted at 0.7 read 70% beside "Off".
    showSwitch(effectsSwitch_, !values.effectsMuted);
    showSwitch(musicSwitch_, !values.musicMuted);
    showSwitch(motionSwitch_, values.reducedMotion);
    showSwitch(contrastSwitch_, values.highContrast);
}

void SettingsPanel::EffectsQuieter() {
    Change([](SettingsValues& v) { v.effectsVolume = Stepped(v.effectsVolume, -1.0f); });
}

void SettingsPanel::EffectsLouder() {
    Change([](SettingsValues& v) { v.effectsVolume = Stepped(v.effectsVolume, 1.0f); });
}

// Flips only the mute flag; the volume stays, so switching back on returns to the same level. In
// the same way the volume steps never unmute.
void SettingsPanel::ToggleEffects() {
    Change([](SettingsValues& v) { v.effectsMuted = !v.effectsMuted; });
}

void SettingsPanel::MusicQuieter() {
    Change([](SettingsValues& v) { v.musicVolume = Stepped(v.musicVolume, -1.0f); });
}

void SettingsPanel::MusicLouder() {
    Change([](SettingsValues& v) { v.musicVolume = Stepped(v.musicVolume, 1.0f); });
}

void SettingsPanel::ToggleMusic() {
    Change([](SettingsValues& v) { v.musicMuted = !v.musicMuted; });
}

void SettingsPanel::ToggleReducedMotion() {
    Change([](SettingsValues& v) { v.reducedMotion = !v.reducedMotion; });
}

void SettingsPanel::ToggleHighContrast() {
    Change([](SettingsValues& v) { v.highContrast = !v.highContrast; });
}

void SettingsPanel::Done() {
    PlayClick();
    GetObject().GetWorld().Destroy(GetObject());
    // The callback is moved into a local so that the function being run does not live in the
    // panel, which it may outlast. An empty one is skipped.
    if (std::function<void()> done = std::move(onDone_))
        done();
}

}  // namespace game
