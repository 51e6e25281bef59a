#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class MyPlayerCharacter;
class ScenesData;

// Runs one level: its number (from the scene name), the retry bookkeeping through the globals
// "CurrentLevel" and "RetryCount", the roster of player characters dressed in the chosen model,
// the count of the player's taps on the level's controls, the goal (progress and the fewest taps
// saved, "levelCompleted" recorded, next level loaded) and the restart. One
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
    // Raised as the goal is reached, before its records are saved: what the level's parts write
    // to the globals here goes into the same save (a hint's "seen").
    engine::Event<> OnGoalReached;

    // The goal: "LevelNumber" and the progress records (Progress) written and saved,
    // "levelCompleted" recorded, all at once; then the celebration (LevelMoments) and the fade
    // (SceneTransitions), and then the next level, or the level select after the last one or when
    // the next level's scene cannot be loaded.
    void Goal();
    // The restart, after the fade: one more retry, an advert when the advert manager allows, the
    // scene again.
    void ReloadScene();
    // The last roster character fell out of the level: its moment (LevelMoments), then the
    // restart as ReloadScene does it.
    void LastCharacterFell(MyPlayerCharacter& character);
    // Loads the level select after the fade; nothing is saved or counted. A level of the
    // player's own (CustomLevelPlay) goes back to whoever started it instead.
    void GoToLevelSelect();
    // Whether this level is played from outside the catalogue (CustomLevelPlay): its goal saves
    // nothing and hands over to whoever started it. Known from start.
    bool Custom() const { return custom_; }
    // Whether the level has ended (a goal, a restart or a way out is under way): it ends once.
    bool Leaving() const;
    // Whether this level's goal has been reached (its celebration may still be on).
    bool GoalReached() const { return goalReached_; }
    // The level's number, -1 when the scene name holds none.
    int32_t LevelNumber() const { return levelNumber; }
    // The player's taps on the level's own controls since it started (this try), up to its end.
    int32_t Taps() const { return taps_; }
    // Removes the first occurrence of `player` from the roster; nothing when absent.
    void RemovePlayerFromList(MyPlayerCharacter& player);

    // Also makes the platform's back action lead to the level select.
    void Start() override;
    // Gives the back action back to its default.
    void OnDestroy() override;
    // Adds the level number, the taps and the roster ("players": object paths in roster order).
    void DumpState(nlohmann::json& state) const override;

private:
    // The number in a scene name once every "Level" is taken out of it: decimal digits with an
    // optional sign and white space around them; nothing when the rest is not such a number.
    static std::optional<int32_t> ParseLevelNumber(std::string_view sceneName);
    int32_t GetCurrentLevel() const;
    int32_t GetRetryCount() const;
    // Asks for the scene `name`; a refused load is logged and the level plays on.
    static void LoadScene(std::string_view name);
    // Step 7 of the goal: the next level, or the level select.
    static void LoadAfterGoal(std::shared_ptr<ScenesData> catalogue, int32_t number);
    // The restart's own steps: the retry counted, the advert asked for, the scene reloaded.
    void Restart();
    // The goal of a custom level: its line, the celebration, then its handler.
    void CustomGoal();
    // Waits `seconds` of game time for a moment to play, then fades out and runs `leave`.
    engine::Routine LeaveAfter(double seconds, std::function<void()> leave);
    // A finger went down on an object of the level.
    void CountTap(engine::Object& pressed);

    int32_t levelNumber = -1;
    int32_t taps_ = 0;
    bool ending_ = false;
    bool goalReached_ = false;
    bool custom_ = false;
    // Game time at start, seconds.
    double startTime_ = 0.0;
    // Whether Start set the screen's back action, so that OnDestroy restores it.
    bool ownsBackAction_ = false;
};

}  // namespace game
