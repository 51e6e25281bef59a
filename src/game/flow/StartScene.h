#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/scene/Component.h"

namespace game {

class ScenesData;

// The boot scene's one piece of game logic: fixes the frame rate at 60, restores the current
// save profile, dresses the game in the character chosen last time (the global "Player") and
// loads the level after the last one completed, or the scene asked for at launch
// (LaunchRequest). Draws nothing; the boot scene is never entered again. Main thread.
class StartScene : public engine::Component {
public:
    // The character every unknown name falls back to; its template must be among `characters`.
    static constexpr const char* kDefaultCharacter = "James";
    // The boot's frame rate, frames per second.
    static constexpr int kTargetFrameRate = 60;

    // One model template per playable character, named by its root object; authored.
    std::vector<engine::TemplateRef> characters;
    // The templates of `characters` by name; built at start (a later name replaces an earlier).
    std::map<std::string, engine::TemplateRef> characterDict;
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
};

}  // namespace game
