/*
 * Reads the player's settings from the global variables into checked SettingsValues and pushes the
 * sound part to the audio buses. Change writes the globals first and then goes through the same
 * ApplyIfChanged that Awake and Update use. The claimed instance remembers the values it applied
 * last, with the store and revision they came from. The static readers use none of that state, so
 * they work without an instance.
 */
#include "game/services/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

// Gives `fallback` for a missing global, one without a number, NaN or infinity. A finite number is
// clamped instead: 1.5 reads as 1 and -0.2 as 0.
float ReadVolume(const toolkit::GlobalVariables& globals, const char* name, float fallback) {
    std::optional<toolkit::GlobalValue> value = globals.Get(name);
    std::optional<float> number = value ? value->AsNumber() : std::nullopt;
    // A hand-edited profile may hold anything; the buses take 0..1.
    if (!number || !std::isfinite(*number))
        return fallback;
    // NaN must be gone by here: it compares false with both bounds, so clamp would hand it
    // through.
    return std::clamp(*number, 0.0f, 1.0f);
}

bool ReadFlag(const toolkit::GlobalVariables& globals, const char* name, bool fallback) {
    std::optional<toolkit::GlobalValue> value = globals.Get(name);
    return value ? value->AsBool().value_or(fallback) : fallback;
}

}  // namespace

GameSettings* GameSettings::instance() {
    if (!engine::Engine::Exists())
        return nullptr;
    return engine::Engine::Get().GetWorld().Singleton<GameSettings>();
}

SettingsValues GameSettings::Current() {
    SettingsValues values;
    const toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    if (!globals)
        return values;
    // Each default doubles as its own fallback, so one unreadable global leaves the other settings
    // intact.
    values.effectsVolume = ReadVolume(*globals, kEffectsVolume, values.effectsVolume);
    values.effectsMuted = ReadFlag(*globals, kEffectsMuted, values.effectsMuted);
    values.musicVolume = ReadVolume(*globals, kMusicVolume, values.musicVolume);
    values.musicMuted = ReadFlag(*globals, kMusicMuted, values.musicMuted);
    values.reducedMotion = ReadFlag(*globals, kReducedMotion, values.reducedMotion);
    values.highContrast = ReadFlag(*globals, kHighContrast, values.highContrast);
    return values;
}

void GameSettings::Change(const SettingsValues& values) {
    toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    if (!globals)
        return;
    globals->Set(kEffectsVolume, std::clamp(values.effectsVolume, 0.0f, 1.0f));
    globals->Set(kEffectsMuted, values.effectsMuted);
    globals->Set(kMusicVolume, std::clamp(values.musicVolume, 0.0f, 1.0f));
    globals->Set(kMusicMuted, values.musicMuted);
    globals->Set(kReducedMotion, values.reducedMotion);
    globals->Set(kHighContrast, values.highContrast);
    // Going through the instance updates applied_ and raises OnChanged. Without one, only the
    // buses are set, from values read back through the same checks.
    if (GameSettings* settings = instance()) {
        settings->ApplyIfChanged();
    } else {
        ApplyToAudio(Current());
    }
    if (toolkit::SaveProfiles* profiles = toolkit::SaveProfiles::Find())
        profiles->Save();
}

void GameSettings::ApplyToAudio(const SettingsValues& values) {
    if (!engine::Engine::Exists())
        return;
    engine::Audio* audio = engine::Engine::Get().GetSubsystem<engine::Audio>();
    if (!audio)
        return;
    audio->SetBusVolume(engine::AudioBus::Effects, values.effectsVolume);
    audio->SetBusMuted(engine::AudioBus::Effects, values.effectsMuted);
    audio->SetBusVolume(engine::AudioBus::Music, values.musicVolume);
    audio->SetBusMuted(engine::AudioBus::Music, values.musicMuted);
}

void GameSettings::Awake() {
    // A later copy is on its way out with its whole object.
    claimed_ = GetObject().GetWorld().ClaimSingleton(*this);
    if (claimed_)
        ApplyIfChanged();
}

void GameSettings::Update() {
    if (claimed_)
        ApplyIfChanged();
}

bool GameSettings::ReducedMotion() {
    const toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    return globals ? ReadFlag(*globals, kReducedMotion, SettingsValues().reducedMotion)
                   : SettingsValues().reducedMotion;
}

bool GameSettings::HighContrast() {
    const toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    return globals ? ReadFlag(*globals, kHighContrast, SettingsValues().highContrast)
                   : SettingsValues().highContrast;
}

bool GameSettings::ApplyIfChanged() {
    const toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    // The store is compared as well as the revision, because another store could stand at the same
    // number.
    if (applied_ && globals && globals == appliedFrom_ && globals->Revision() == appliedRevision_)
        return false;
    // Noted before the values are compared: when an unrelated global moves the revision from 7 to
    // 8, the values are read once, found equal, and the next frame stops at the test above.
    appliedFrom_ = globals;
    appliedRevision_ = globals ? globals->Revision() : 0;
    SettingsValues now = Current();
    if (applied_ && *applied_ == now)
        return false;
    // Stored before OnChanged is raised, so a handler that calls Change with the same values finds
    // them equal and does not raise it again.
    applied_ = now;
    ApplyToAudio(now);
    OnChanged.Raise();
    return true;
}

}  // namespace game
