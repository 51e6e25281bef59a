#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioClip;
}
namespace toolkit {
class CharacterState;
}

namespace game {

class LevelManager;
class MyPlayerCharacter;

// The two moments that end a level before its scene goes; the level manager waits for them
// (kCelebrationSeconds, kFallSeconds of game time, the same in a window and headless) before it
// leaves. The goal's celebration: the goal sound, a burst of sparks at the gate, every character
// stops, turns to the player and cheers, and a banner says "Level N complete" with how many
// levels remain. The fall: the fall sound and a splash where the last character dropped out of
// the bottom of the view. Both put a guard over the screen that keeps taps off the level (it has
// ended); what they show belongs to the level's scene and goes with it. One instance lives for
// the whole run (the boot's; later copies remove their own object); without one a level leaves
// at once. Main thread only.
class LevelMoments : public engine::Component {
public:
    static constexpr double kCelebrationSeconds = 1.6;
    static constexpr double kFallSeconds = 0.5;
    // Over the level's screen buttons, under the fades and the pause menu.
    static constexpr int kSortOrder = 8500;
    // The saved global that remembers the end of the whole game was said once.
    static constexpr const char* kAllLevelsSaid = "AllLevelsSaid";

    // Played at the goal and at the fall; authored.
    std::shared_ptr<engine::AudioClip> goalSound;
    std::shared_ptr<engine::AudioClip> fallSound;
    // Copied at the gate and at the splash, then removed; authored.
    engine::TemplateRef goalEffect;
    engine::TemplateRef fallEffect;
    // The characters' cheer; authored.
    std::shared_ptr<toolkit::CharacterState> cheerState;

    // The live instance, or null.
    static LevelMoments* instance();

    // The banner's second line after the goal of `levelNumber` (already recorded as completed):
    // "3 levels to go", "1 level to go", or once all are done "Every level complete!" the first
    // time and "All N levels complete" after. `firstTimeAllDone` tells which.
    static std::string RemainingText(int32_t remaining, int32_t levelCount, bool firstTimeAllDone);

    // Celebrates the goal of `level` (its number already recorded as completed).
    void CelebrateGoal(LevelManager& level);
    // Shows the fall of `character` out of the level.
    void ShowFall(const MyPlayerCharacter& character);

    void Awake() override;

private:
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void Cheer(LevelManager& level);
    // The banner and the tap guard, in the level's scene (they go with it).
    void ShowBanner(const LevelManager& level);
    static void Burst(const engine::TemplateRef& effect, const glm::vec3& where);
    static void GuardTaps();

    bool claimed_ = false;
};

}  // namespace game
