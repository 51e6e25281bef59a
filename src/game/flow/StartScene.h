#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/LazyTemplate.h"
#include "engine/scene/Component.h"

namespace game {

class ScenesData;

// The boot scene's one piece of game logic: fixes the frame rate at 60, restores the current
// save profile, dresses the game in the character chosen last time (the global "Player") and
// loads the level after the last one completed, or the scene asked for at launch
// (LaunchRequest). Draws nothing itself: the boot scene shows the game's title while it works,
// for at least kTitleSeconds, and fades into the level (SceneTransitions). The boot scene is
// never entered again. Main thread.
class StartScene : public engine::Component {
public:
    // The character every unknown name falls back to; its template must be among `characters`.
    static constexpr const char* kDefaultCharacter = "James";
    // The boot's frame rate, frames per second.
    static constexpr int kTargetFrameRate = 60;
    // The least time the title stays up from the boot's start, seconds of game time.
    static constexpr double kTitleSeconds = 1.2;

    // One model template per playable character, named by its root object; authored. Each file
    // is checked when the boot scene loads, but only the chosen character's is built.
    std::vector<engine::LazyTemplate> characters;
    // The templates of `characters` by name; filled at start (a later name replaces an
    // earlier).
    std::map<std::string, engine::LazyTemplate> characterDict;
    // The level catalogue; authored.
    std::shared_ptr<ScenesData> scenesData;

    // The end of the boot, called once the profile has been restored: resolves the character,
    // picks the next level and loads it.
    void OnComplete();

    void Awake() override;
    void Start() override;

private:
    // The boot cannot go on to a level: says why and opens the level select instead.
    void OpenLevelSelect(const std::string& why);
    // Runs `open` once the title has had its time, through the fade.
    void AfterTitle(std::function<void()> open) const;
    // Steps 8 to 10 of the boot: the level after the saved one, opened after the title (or at
    // once, when the title has already had its time).
    void OpenNextLevel(bool afterTitle);

    double startTime_ = 0.0;
};

}  // namespace game
