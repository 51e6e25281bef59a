#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The game's one sound-effect player: buttons and menus ask it for a short effect by index.
// The first manager created wins and survives scene loads; later copies remove their own object
// when they are created.
class SoundManager : public engine::Component {
public:
    // The effect slots of `sounds`.
    enum class SoundIndex : int32_t {
        UIButton = 0,
        ArrowButton = 1,
        DashButton = 2,
        SwitchButton = 3,
        RotationButton = 4,
    };

    // The live manager, or null when none exists yet.
    static SoundManager* instance();

    // Plays the effect once on top of whatever sounds already; nothing for an empty slot.
    void playSE(SoundIndex soundIndex);

    // Plays the effects; authored (on the manager's own object).
    engine::Ref<engine::AudioSource> audioSource;
    // The clips, indexed by SoundIndex; authored.
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;

    void Awake() override;
};

}  // namespace game

template <>
struct engine::EnumNames<game::SoundManager::SoundIndex> {
    static constexpr std::array<std::string_view, 5> names = {
        "UIButton", "ArrowButton", "DashButton", "SwitchButton", "RotationButton"};
};
