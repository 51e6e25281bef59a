#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace toolkit {
class GlobalVariables;
}  // namespace toolkit

namespace game {

// What the player can set, with the defaults of a fresh profile.
struct SettingsValues {
    // Sound effects, 0..1, and their mute.
    float effectsVolume = 1.0f;
    bool effectsMuted = false;
    // The background music, 0..1, and its mute.
    float musicVolume = 0.7f;
    bool musicMuted = false;
    // The quarter turn and the scene transitions become a quick fade instead of motion; the turn
    // still takes its time and ends where it always does.
    bool reducedMotion = false;
    // The controls drawn in strong dark-on-light colours with a thick outline.
    bool highContrast = false;

    bool operator==(const SettingsValues&) const = default;
};

// The player's settings. They live in the save profile as saved global variables
// (assets/data/globals.json: "EffectsVolume", "EffectsMuted", "MusicVolume", "MusicMuted",
// "ReducedMotion", "HighContrast"), so they come back with the profile, and they apply at once:
// the volumes and mutes go to the audio buses, and the parts of the game that move or draw
// differently read ReducedMotion() and HighContrast() when they do. One instance lives for the
// whole run (the boot's; later copies remove their own object); each frame it checks the globals
// and applies what changed, so a profile loaded later or a setting written anywhere is heard and
// seen from the next frame on. Main thread only.
class GameSettings : public engine::Component {
public:
    static constexpr const char* kEffectsVolume = "EffectsVolume";
    static constexpr const char* kEffectsMuted = "EffectsMuted";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kMusicMuted = "MusicMuted";
    static constexpr const char* kReducedMotion = "ReducedMotion";
    static constexpr const char* kHighContrast = "HighContrast";

    // The live instance, or null.
    static GameSettings* instance();

    // The settings as the globals hold them now (the defaults where a global is missing, or
    // without the toolkit).
    static SettingsValues Current();
    // Stores `values` in the globals, applies them now and saves the profile; a failed save has
    // logged its line and the settings still apply for this run.
    static void Change(const SettingsValues& values);
    static bool ReducedMotion();
    static bool HighContrast();
    // Sets the audio buses from `values`.
    static void ApplyToAudio(const SettingsValues& values);

    // Raised on the instance after a change has been applied (by Change, or seen in Update).
    engine::Event<> OnChanged;

    void Awake() override;
    void Update() override;

private:
    // Applies the globals when they differ from what was applied last; true when they did.
    bool ApplyIfChanged();

    std::optional<SettingsValues> applied_;
    // The store and its revision the applied values were read at: asked every frame, they are
    // read again only after a change.
    const toolkit::GlobalVariables* appliedFrom_ = nullptr;
    uint64_t appliedRevision_ = 0;
    bool claimed_ = false;
};

}  // namespace game
