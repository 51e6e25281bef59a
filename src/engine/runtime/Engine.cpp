#include "engine/runtime/Engine.h"

#include <cmath>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/runtime/DefaultSubsystems.h"
#include "engine/runtime/EngineComponents.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// A frame never catches up more than this much physics time; the rest is dropped.
constexpr double kMaxFixedTimePerFrame = 0.333;

// The plain data of engines that ended with their process (EngineOptions::endsWithProcess): the
// asset database with its caches, the component registry and the project settings, never freed,
// and reachable until the exit so that the leak checker counts them as kept.
struct LeftToTheExit {
    std::vector<std::unique_ptr<AssetDatabase>> assets;
    std::vector<std::unique_ptr<ComponentRegistry>> registries;
    std::vector<std::unique_ptr<Project>> projects;
};

LeftToTheExit& PartsLeftToTheExit() {
    static auto* left = new LeftToTheExit();
    return *left;
}

}  // namespace

Engine::Engine(EngineOptions options)
    : EngineContext(options.headless), options_(std::move(options)) {
    // The log's frame numbers are this engine's from its first line (an engine before it in the
    // same process left its own last frame there).
    Log::SetFrameNumber(0);
    ownedRegistry_ = std::make_unique<ComponentRegistry>();
    RegisterEngineComponents(*ownedRegistry_);
    ownedAssets_ = std::make_unique<AssetDatabase>(options_.assetsDir, *ownedRegistry_);
    ownedProject_ = std::make_unique<Project>();
    std::string projectFile = (std::filesystem::path(options_.assetsDir) / "project.json").string();
    // The caller reports a bad project file (ProjectError), once; a missing one leaves the
    // defaults, whose empty build list names the file when a scene is asked for.
    if (RegularFile::KindOf(projectFile) != RegularFile::Kind::Missing)
        projectStatus_ =
            ownedProject_->LoadFile(projectFile, ownedAssets_->DisplayPath(projectFile));
    ownedWorld_ = std::make_unique<World>(ownedRegistry_.get());
    SetParts(ownedWorld_.get(), ownedAssets_.get(), ownedRegistry_.get(), ownedProject_.get());
    scenes_ = std::make_unique<SceneManager>(*this);
    AddDefaultSubsystems(*this);
}

Engine::~Engine() {
    // Objects go first: their components may still talk to the subsystems while they are deleted.
    scenes_.reset();
    SetParts(nullptr, ownedAssets_.get(), ownedRegistry_.get(), ownedProject_.get());
    ownedWorld_.reset();
    ClearSubsystemTypes();
    while (!subsystems_.empty())
        subsystems_.pop_back();
    SetParts(nullptr, nullptr, ownedRegistry_.get(), ownedProject_.get());
    if (options_.endsWithProcess) {
        SetParts(nullptr, nullptr, nullptr, nullptr);
        LeftToTheExit& left = PartsLeftToTheExit();
        left.assets.push_back(std::move(ownedAssets_));
        left.registries.push_back(std::move(ownedRegistry_));
        left.projects.push_back(std::move(ownedProject_));
        return;
    }
    ownedAssets_.reset();
}

Engine& Engine::Get() {
    // The Engine is the only kind of context there is.
    return static_cast<Engine&>(EngineContext::Get());
}

void Engine::RunHeadlessFrame() {
    RunFrame(1.0 / TimeState().targetFrameRate);
}

void Engine::RunHeadlessFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i)
        RunHeadlessFrame();
}

namespace {

// Visits every subsystem by index: a hook may add one (a button's click making what it needs),
// and the list grows under the loop without losing its place; the new one joins in this pass.
template <class Call>
void EachSubsystem(const std::vector<std::unique_ptr<Subsystem>>& subsystems, Call call) {
    for (size_t index = 0; index < subsystems.size(); ++index)
        call(*subsystems[index]);
}

}  // namespace

void Engine::RunFixedSteps() {
    Time::State& time = TimeState();
    World& world = GetWorld();
    const double step = time.fixedDeltaTime;
    int64_t due = static_cast<int64_t>(std::floor(time.now / step + 1e-9));
    int64_t maxSteps = static_cast<int64_t>(kMaxFixedTimePerFrame / step);
    // A long stall drops the backlog instead of running it all in one frame.
    if (due - time.fixedStepCount > maxSteps)
        time.fixedStepCount = due - maxSteps;
    while (time.fixedStepCount < due) {
        ++time.fixedStepCount;
        time.fixedTime = static_cast<double>(time.fixedStepCount) * step;
        time.inFixedStep = true;
        world.RunPendingStarts();
        world.RunFixedUpdate();
        EachSubsystem(subsystems_,
                      [&time](Subsystem& subsystem) { subsystem.FixedStep(time.fixedDeltaTime); });
        world.Routines().ResumeFixedStep(time.fixedTime);
        time.inFixedStep = false;
    }
}

void Engine::SetPaused(bool paused) {
    TimeState().paused = paused;
}

bool Engine::Paused() const {
    return TimeState().paused;
}

void Engine::RunFrame(double deltaSeconds) {
    Time::State& time = TimeState();
    World& world = GetWorld();
    ++time.frameCount;
    Log::SetFrameNumber(time.frameCount);
    time.clock += deltaSeconds;
    const bool paused = time.paused;
    time.deltaTime = paused ? 0.0f : static_cast<float>(deltaSeconds);
    if (!paused) {
        time.now += deltaSeconds;
        RunFixedSteps();
    }
    EachSubsystem(subsystems_, [](Subsystem& subsystem) { subsystem.DispatchInput(); });
    if (!paused) {
        world.RunPendingStarts();
        world.RunUpdate();
        world.Routines().ResumeFrame(time.now);
        world.RunLateUpdate();
    }
    EachSubsystem(subsystems_, [](Subsystem& subsystem) { subsystem.Render(); });
    world.ProcessDestruction(time.now);
    if (scenes_->LoadPending()) {
        EachSubsystem(subsystems_, [](Subsystem& subsystem) { subsystem.SceneUnloading(); });
        scenes_->ApplyPendingLoad();
    }
    EachSubsystem(subsystems_, [](Subsystem& subsystem) { subsystem.EndFrame(); });
}

}  // namespace engine
