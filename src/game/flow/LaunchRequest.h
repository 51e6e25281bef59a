#pragma once

#include <string>

#include "engine/core/Status.h"
#include "engine/core/Subsystem.h"

namespace engine {
class Engine;
}

namespace game {

// A scene asked for at launch (a level opened straight from the command line, a menu, a scene
// file) that the boot opens once it has done its work, in place of the next level: the profile is
// loaded first, the chosen model is in "Player" and the boot's sound, advert and analytics
// services are running, so a scene opened directly plays exactly as one reached through the
// game. Owned by the Engine as a subsystem; main thread only.
class LaunchRequest : public engine::Subsystem {
public:
    // `scene` is a build-list name, or else a scene file.
    explicit LaunchRequest(std::string scene) : scene_(std::move(scene)) {}

    // The request of the running engine, or null when there is none.
    static LaunchRequest* Find();

    const std::string& Scene() const { return scene_; }
    // Whether the boot has asked for the scene yet.
    bool Opened() const { return opened_; }
    // What asking for it answered (success until it has been asked for).
    const engine::Status& Result() const { return result_; }

    // Asks the scene manager for the scene (by name when the build list holds it, else as a
    // file), once; later calls answer the first result.
    engine::Status Open();

private:
    std::string scene_;
    bool opened_ = false;
    engine::Status result_;
};

}  // namespace game
