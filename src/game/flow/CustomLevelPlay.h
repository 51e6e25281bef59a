#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Subsystem.h"

namespace game {

// A level played from outside the catalogue: one the player made or imported, or the level the
// editor is play-testing. Such a level has no place in the player's progress: its goal saves
// nothing, records no "levelCompleted" and opens no next level; instead the goal, the list
// button and the back action hand over to whoever started it (the editor, the My levels page).
// A restart plays the same level again. The level is known by its scene name; any other scene
// plays as usual. One lives for the whole run, made on first use; owned by the Engine as a
// subsystem; main thread only.
class CustomLevelPlay : public engine::Subsystem {
public:
    // What happens when the level ends; either may be empty (the level select then follows).
    struct Handlers {
        // After the goal's celebration, with the seconds of game time the level took.
        std::function<void(double seconds)> goal;
        // The list button or the back action.
        std::function<void()> leave;
        // What the pause menu calls leaving ("Back to the editor"); empty: "Level select".
        std::string leaveLabel;
    };

    // The running engine's instance, made when there is none yet.
    static CustomLevelPlay& Require();
    // The running engine's instance, or null when nothing made it.
    static CustomLevelPlay* Find();
    // The scene name a custom level plays under: "Custom:" and its own name, so that no custom
    // level is ever taken for a level of the catalogue.
    static std::string SceneNameFor(std::string_view levelName);

    // From now on the scene `sceneName` is a custom level with these handlers, its screen's
    // title `title` (empty: the level's own name).
    void Begin(std::string sceneName, Handlers handlers, std::string title = {});
    // No scene is a custom level any more.
    void End();
    // Whether `sceneName` is the custom level being played.
    bool Plays(std::string_view sceneName) const;
    const std::string& SceneName() const { return sceneName_; }
    // What the level's screen calls it while it plays.
    const std::string& Title() const { return title_; }
    // What the pause menu calls leaving it; empty for the level select.
    const std::string& LeaveLabel() const { return handlers_.leaveLabel; }

    // Runs the goal handler (the level select without one).
    void ReachedGoal(double seconds);
    // Runs the leave handler (the level select without one).
    void Leave();

private:
    std::string sceneName_;
    std::string title_;
    Handlers handlers_;
};

}  // namespace game
