/*
 * Opens the scene asked for at launch and keeps the answer, so asking again neither loads twice
 * nor loses an error.
 */
#include "game/flow/LaunchRequest.h"

#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace game {

LaunchRequest* LaunchRequest::Find() {
    return engine::Engine::Exists() ? engine::Engine::Get().GetSubsystem<LaunchRequest>() : nullptr;
}

engine::Status LaunchRequest::Open() {
    if (opened_)
        return result_;
    // Set before the load, so a failed request is not tried again.
    opened_ = true;
    engine::Engine& engine = engine::Engine::Get();
    engine::Log::Info("StartScene : opening " + scene_);
    // A build-list name wins over a scene file of the same name.
    result_ = engine.GetProject().SceneIndex(scene_) ? engine.Scenes().LoadScene(scene_)
                                                     : engine.Scenes().LoadSceneFile(scene_);
    if (!result_)
        engine::Log::Error(result_.Message());
    return result_;
}

}  // namespace game
