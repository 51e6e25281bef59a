#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Object;
struct PointerEvent;
}  // namespace engine

namespace game {

// Writes down what the player taps while a level is play-tested, in the input-file format of
// solutions (engine::InputScript): each press of a control of the level and its release, aimed
// at the control's object path, timed from the level's start, with one finger number per finger
// from 1 up. Taps on the screen buttons are left out. A restart of the level starts the record
// again, since a solution plays from a fresh start. Listens to the Input subsystem and to scene
// loads from Begin to Stop. Main thread only.
class PlayTestRecorder {
public:
    PlayTestRecorder() = default;
    ~PlayTestRecorder();
    PlayTestRecorder(const PlayTestRecorder&) = delete;
    PlayTestRecorder& operator=(const PlayTestRecorder&) = delete;

    // Records the scene `sceneName` from its next load on.
    void Begin(std::string sceneName);
    // Stops listening; the record stays.
    void Stop();
    // The record up to the goal, `seconds` after the start: later events are dropped and
    // fingers still down are lifted a second after it.
    nlohmann::json Finish(double seconds) const;
    // What has been recorded so far.
    const nlohmann::json& Events() const { return events_; }
    bool Recording() const { return listening_; }

private:
    void Pressed(const engine::PointerEvent& event, engine::Object* object);
    void Released(const engine::PointerEvent& event, engine::Object* object);
    void SceneLoaded();
    double Now() const;

    std::string sceneName_;
    bool listening_ = false;
    bool playing_ = false;
    double start_ = 0.0;
    nlohmann::json events_ = nlohmann::json::array();
    // Pointer id -> (finger number, target path) of presses not yet released.
    std::map<int, std::pair<int, std::string>> held_;
};

}  // namespace game
