/*
 * Gives tests short ways to create objects, load a scene from text and run time as frames.
 */
#include "support/TestEngine.h"

#include <cmath>

#include "engine/runtime/SceneManager.h"

namespace test {

TestEngine::TestEngine(std::string assetsDir)
    : engine_(engine::EngineOptions{std::move(assetsDir), true}) {}

engine::Object& TestEngine::CreateObject(std::string name, engine::Object* parent) {
    return World().CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
}

engine::Status TestEngine::LoadScene(const std::string& json, const std::string& name) {
    engine::Status status = engine_.Scenes().LoadSceneText(json, name);
    if (status)
        engine_.Scenes().ApplyPendingLoad();
    return status;
}

void TestEngine::RunSeconds(double seconds) {
    // Rounds up to whole frames; the tiny subtraction keeps floating-point error from adding one.
    // At 60 frames a second, 0.25 s is 15 frames.
    int frames = static_cast<int>(std::ceil(seconds * engine::Time::TargetFrameRate() - 1e-9));
    RunFrames(frames);
}

}  // namespace test
