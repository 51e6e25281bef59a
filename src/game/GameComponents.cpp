/*
 * Fills the engine's registry with the names and file fields under which scene and asset files
 * refer to the game's types. Two data assets and the service components are listed first, then the
 * toolkit adds its own components, and after that the game's areas add theirs, mostly through a
 * function that is handed the same registry. RegisterActionTypes takes no registry, because script
 * actions and conditions are kept in the toolkit's ScriptTypes table. The quoted strings are what
 * files must spell, so changing one breaks files that use the old name.
 */
#include "game/GameComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/actions/ActionComponents.h"
#include "game/camera/CameraComponents.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonObjectComponents.h"
#include "game/editor/EditorComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/ScenesData.h"
#include "game/hud/HudComponents.h"
#include "game/look/LevelLook.h"
#include "game/mechanisms/MechanismComponents.h"
#include "game/menus/MenuComponents.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/player/ParticleEmitter.h"
#include "game/player/PlayerComponents.h"
#include "game/services/AdManager.h"
#include "game/services/AdSettings.h"
#include "game/services/AnalyticsInit.h"
#include "game/services/GameSettings.h"
#include "game/services/MusicPlayer.h"
#include "game/services/SoundManager.h"
#include "toolkit/ToolkitComponents.h"
#include "toolkit/character/CharacterComponents.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.AddAsset<ScenesData>(
        "ScenesData", [](auto& type) { type.Field("LevelNumbers", &ScenesData::LevelNumbers); });
    registry.AddAsset<AdSettings>("AdSettings", [](auto& type) {
        type.Field("testAdUnitId", &AdSettings::testAdUnitId)
            .Field("realAdUnitId", &AdSettings::realAdUnitId);
    });
    registry.AddComponent<AdManager>(
        "AdManager", [](auto& type) { type.Field("settings", &AdManager::settings); });
    // Registered by name without a field list, as GameSettings is below, so no file fields are
    // declared for it here.
    registry.AddComponent<AnalyticsInit>("AnalyticsInit");
    registry.AddComponent<SoundManager>("SoundManager", [](auto& type) {
        type.Field("audioSource", &SoundManager::audioSource)
            .Field("sounds", &SoundManager::sounds);
    });
    registry.AddComponent<MusicPlayer>("MusicPlayer", [](auto& type) {
        type.Field("music", &MusicPlayer::music).Field("volume", &MusicPlayer::volume);
    });
    registry.AddComponent<GameSettings>("GameSettings");

    // The player character keeps every setting of the toolkit's.
    toolkit::RegisterToolkitComponents(registry);
    toolkit::RegisterCharacterComponents(registry);
    // Must stay after the toolkit registration above, which is the order the header of this
    // function asks for.
    RegisterActionTypes();
    LevelLook::Register(registry);
    RegisterMechanismComponents(registry);
    RegisterFlowComponents(registry);
    RegisterCameraComponents(registry);
    registry.AddComponent<MyPlayerCharacter>("MyPlayerCharacter", [](auto& type) {
        // Brings in the base class's fields, so they need not be listed again here.
        engine::InheritFrom<toolkit::PlayerCharacter>(type);
    });
    registry.AddComponent<ParticleEmitter>("ParticleEmitter", [](auto& type) {
        type.Field("dashParticle", &ParticleEmitter::dashParticle)
            .Field("dashJumpParticle", &ParticleEmitter::dashJumpParticle);
    });
    RegisterPlayerSensorComponents(registry);
    MovementManager::Register(registry);
    RegisterButtonObjectComponents(registry);
    RegisterHudComponents(registry);
    RegisterMenuComponents(registry);
    RegisterEditorComponents(registry);
}

}  // namespace game
