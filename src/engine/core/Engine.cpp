/*
 * Builds the engine's parts, drives them frame by frame and tears them down, scene objects first.
 * RunFrame advances the clock, catches up on due fixed steps, then goes through input, updates,
 * routines, rendering, destruction and any pending scene change.
 */
#include "engine/core/Engine.h"

#include <cassert>
#include <cmath>
#include <filesystem>

#include "engine/EngineComponents.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Project.h"
#include "engine/core/DefaultSubsystems.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

// A frame never catches up more than this much physics time; the rest is dropped.
constexpr double kMaxFixedTimePerFrame = 0.333;

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    assert(!gCurrent && "only one engine may exist at a time");
    // Set before the parts are built, so Engine::Get() already works inside their constructors.
    gCurrent = this;
    project_ = std::make_unique<Project>();
    std::string projectFile = (std::filesystem::path(options_.assetsDir) / "project.json").string();
    // A missing project file is not an error. A failed load is logged and kept in projectStatus_,
    // and construction goes on.
    if (std::filesystem::exists(projectFile)) {
        projectStatus_ = project_->LoadFile(projectFile);
        if (!projectStatus_.empty())
            Log::Error(projectStatus_);
    }
    registry_ = std::make_unique<ComponentRegistry>();
    RegisterEngineComponents(*registry_);
    assets_ = std::make_unique<AssetDatabase>(options_.assetsDir, *registry_);
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>(*this);
    AddDefaultSubsystems(*this);
}

Engine::~Engine() {
    // Objects go first: their components may still talk to the subsystems while they are deleted.
    scenes_.reset();
    world_.reset();
    // Emptied first, so GetSubsystem returns null instead of a dangling pointer while the
    // subsystems are being destroyed.
    subsystemsByType_.clear();
    while (!subsystems_.empty())
        subsystems_.pop_back();
    assets_.reset();
    gCurrent = nullptr;
}

Engine& Engine::Get() {
    assert(gCurrent && "no engine exists");
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

void Engine::RunHeadlessFrame() {
    RunFrame(1.0 / time_.targetFrameRate);
}

void Engine::RunHeadlessFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i)
        RunHeadlessFrame();
}

void Engine::RunFixedSteps() {
    const double step = time_.fixedDeltaTime;
    // The 1e-9 absorbs rounding in the summed clock: with a step of 0.25, a time of 0.7499999999
    // still counts as 3 steps, not 2.
    int64_t due = static_cast<int64_t>(std::floor(time_.now / step + 1e-9));
    // A step of 0.02 allows 16 steps. With 100 due and 50 done, the count jumps to 84 and 16 run.
    int64_t maxSteps = static_cast<int64_t>(kMaxFixedTimePerFrame / step);
    // A long stall drops the backlog instead of running it all in one frame.
    if (due - time_.fixedStepCount > maxSteps)
        time_.fixedStepCount = due - maxSteps;
    while (time_.fixedStepCount < due) {
        ++time_.fixedStepCount;
        // Multiplied from the count rather than summed, so rounding errors do not build up.
        time_.fixedTime = static_cast<double>(time_.fixedStepCount) * step;
        // While this is set, Time::DeltaTime() and Time::Now() report the step's values to the
        // code called below.
        time_.inFixedStep = true;
        world_->RunPendingStarts();
        world_->RunFixedUpdate();
        for (auto& subsystem : subsystems_)
            subsystem->FixedStep(time_.fixedDeltaTime);
        world_->Routines().ResumeFixedStep(time_.fixedTime);
        time_.inFixedStep = false;
    }
}

void Engine::RunFrame(double deltaSeconds) {
    ++time_.frameCount;
    time_.deltaTime = static_cast<float>(deltaSeconds);
    time_.now += deltaSeconds;
    RunFixedSteps();
    for (auto& subsystem : subsystems_)
        subsystem->DispatchInput();
    world_->RunPendingStarts();
    world_->RunUpdate();
    world_->Routines().ResumeFrame(time_.now);
    world_->RunLateUpdate();
    for (auto& subsystem : subsystems_)
        subsystem->Render();
    world_->ProcessDestruction(time_.now);
    // The swap waits until this frame's update and render passes are over, so it cannot pull
    // objects out from under them.
    if (scenes_->LoadPending()) {
        for (auto& subsystem : subsystems_)
            subsystem->SceneUnloading();
        scenes_->ApplyPendingLoad();
    }
    for (auto& subsystem : subsystems_)
        subsystem->EndFrame();
}

}  // namespace engine
