#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class MyPlayerCharacter;
class ScenesData;

// Runs one level: its number (from the scene name), the retry bookkeeping through the globals
// "CurrentLevel" and "RetryCount", the roster of player characters dressed in the chosen model,
// the goal (progress saved, "levelCompleted" recorded, next level loaded) and the restart. One
// per level scene, on the object named "LevelManager". Its start runs before the movement
// manager's (execution order kExecutionOrder).
class LevelManager : public engine::Component {
public:
    // Runs before every other level component's start: they read the roster.
    static constexpr int kExecutionOrder = -100;
    static constexpr const char* kCurrentLevel = "CurrentLevel";
    static constexpr const char* kRetryCount = "RetryCount";
    static constexpr const char* kPlayer = "Player";

    // The level catalogue; authored.
    std::shared_ptr<ScenesData> scenesData;
    // The player characters still in play, in the order the tag search found them; built at
    // start and only shrinks afterwards.
    std::vector<engine::Ref<MyPlayerCharacter>> players;

    // The goal: "LevelNumber" and the progress records (Progress) written and saved,
    // "levelCompleted" recorded, then the next level, or the level select after the last one or
    // when the next level's scene cannot be loaded.
    void Goal();
    // The restart: one more retry, an advert when the advert manager allows, the scene again.
    void ReloadScene();
    // Loads the level select; nothing is saved or counted.
    void GoToLevelSelect();
    // The level's number, -1 when the scene name holds none.
    int32_t LevelNumber() const { return levelNumber; }
    // Removes the first occurrence of `player` from the roster; nothing when absent.
    void RemovePlayerFromList(MyPlayerCharacter& player);

    // Also makes the platform's back action lead to the level select.
    void Start() override;
    // Gives the back action back to its default.
    void OnDestroy() override;
    // Adds the level number and the roster ("players": object paths in roster order).
    void DumpState(nlohmann::json& state) const override;

private:
    // The number in a scene name once every "Level" is taken out of it: decimal digits with an
    // optional sign and white space around them; nothing when the rest is not such a number.
    static std::optional<int32_t> ParseLevelNumber(std::string_view sceneName);
    int32_t GetCurrentLevel() const;
    int32_t GetRetryCount() const;
    // Whether a scene change is already on its way, so the level ends at most once.
    bool Leaving() const;
    // Asks for the scene `name`; a refused load is logged and the level plays on.
    void LoadScene(std::string_view name);

    int32_t levelNumber = -1;
};

}  // namespace game
