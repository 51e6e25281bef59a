#include "game/editor/PlayTestRecorder.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"

namespace game {
namespace {

// Times are written to the millisecond: a solution is read by people too.
double Rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

// How long after the goal a finger still down at the goal is lifted, seconds.
constexpr double kHoldPastGoal = 1.0;

// Whether a tapped object is part of the level rather than its screen buttons.
bool IsLevelControl(const engine::Object& object) {
    std::string path = object.Path();
    return path != "UI" && !path.starts_with("UI/");
}

}  // namespace

PlayTestRecorder::~PlayTestRecorder() {
    Stop();
}

void PlayTestRecorder::Begin(std::string sceneName) {
    Stop();
    sceneName_ = std::move(sceneName);
    events_ = nlohmann::json::array();
    held_.clear();
    playing_ = false;
    if (!engine::Engine::Exists())
        return;
    engine::Engine& engine = engine::Engine::Get();
    if (engine::Input* input = engine.GetSubsystem<engine::Input>()) {
        input->pointerPressed.AttachFunction(
            this, 0, [this](const engine::PointerEvent& event, engine::Object* object) {
                Pressed(event, object);
            });
        input->pointerReleased.AttachFunction(
            this, 1, [this](const engine::PointerEvent& event, engine::Object* object) {
                Released(event, object);
            });
    }
    engine.Scenes().sceneLoaded.AttachFunction(this, 2, [this] { SceneLoaded(); });
    listening_ = true;
}

void PlayTestRecorder::Stop() {
    if (!listening_)
        return;
    listening_ = false;
    playing_ = false;
    if (!engine::Engine::Exists())
        return;
    engine::Engine& engine = engine::Engine::Get();
    if (engine::Input* input = engine.GetSubsystem<engine::Input>()) {
        input->pointerPressed.DetachFunction(this, 0);
        input->pointerReleased.DetachFunction(this, 1);
    }
    // A run that ends during a play-test: the scene manager has gone, and its listeners with it.
    if (engine.HasScenes())
        engine.Scenes().sceneLoaded.DetachFunction(this, 2);
}

double PlayTestRecorder::Now() const {
    return Rounded(engine::Time::Now() - start_);
}

void PlayTestRecorder::SceneLoaded() {
    playing_ = engine::Engine::Get().Scenes().ActiveSceneName() == sceneName_;
    if (!playing_)
        return;
    // A fresh start of the level (its first load or a restart): the record starts over.
    start_ = engine::Time::Now();
    events_ = nlohmann::json::array();
    held_.clear();
}

void PlayTestRecorder::Pressed(const engine::PointerEvent& event, engine::Object* object) {
    if (!playing_ || !object || !IsLevelControl(*object) || held_.contains(event.pointerId))
        return;
    // The lowest finger number not held now, as the input file counts fingers.
    auto taken = [this](int finger) {
        for (const auto& [pointer, entry] : held_)
            if (entry.first == finger)
                return true;
        return false;
    };
    int finger = 1;
    while (taken(finger))
        ++finger;
    std::string target = object->Path();
    held_[event.pointerId] = {finger, target};
    nlohmann::json press = {{"time", Now()}, {"action", "press"}, {"target", target}};
    if (finger != 1)
        press["pointer"] = finger;
    events_.push_back(std::move(press));
}

void PlayTestRecorder::Released(const engine::PointerEvent& event, engine::Object* /*object*/) {
    auto held = held_.find(event.pointerId);
    if (!playing_ || held == held_.end())
        return;
    nlohmann::json release = {
        {"time", Now()}, {"action", "release"}, {"target", held->second.second}};
    if (held->second.first != 1)
        release["pointer"] = held->second.first;
    events_.push_back(std::move(release));
    held_.erase(held);
}

nlohmann::json PlayTestRecorder::Finish(double seconds) const {
    nlohmann::json kept = nlohmann::json::array();
    const double end = Rounded(seconds);
    for (const nlohmann::json& event : events_)
        if (event.value("time", 0.0) <= end)
            kept.push_back(event);
    // Fingers still down at the goal are lifted a moment after it: lifted at the very moment,
    // a replay that runs a frame behind the play-test would stop the characters short.
    std::map<int, std::string> down;
    for (const nlohmann::json& event : kept) {
        int finger = event.value("pointer", 1);
        if (event.value("action", std::string()) == "press")
            down[finger] = event.value("target", std::string());
        else
            down.erase(finger);
    }
    for (const auto& [finger, target] : down) {
        nlohmann::json release = {
            {"time", Rounded(end + kHoldPastGoal)}, {"action", "release"}, {"target", target}};
        if (finger != 1)
            release["pointer"] = finger;
        kept.push_back(std::move(release));
    }
    return kept;
}

}  // namespace game
