#include "app/BootLaunch.h"

#include <memory>
#include <optional>

#include "engine/assets/Project.h"
#include "engine/core/RegularFile.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/World.h"
#include "game/flow/LaunchRequest.h"
#include "game/flow/StartScene.h"

namespace app {
namespace {

// The boot loads a profile, which answers in a later frame; a boot that has not finished by
// then never will.
constexpr int kMostBootFrames = 600;

// A scene argument that is not in the build list must be a scene file; otherwise one message
// naming it and why (missing, a folder, a name too long).
engine::Status CheckSceneFile(const std::string& scene, const engine::Project& project) {
    const std::string notListed = "no scene \"" + scene + "\" in " + project.BuildListName();
    std::string why;
    switch (engine::RegularFile::KindOf(scene, &why)) {
        case engine::RegularFile::Kind::Regular:
            return {};
        case engine::RegularFile::Kind::Missing:
            return engine::Status::Error(notListed + " and no such file");
        case engine::RegularFile::Kind::Folder:
        case engine::RegularFile::Kind::Other:
        case engine::RegularFile::Kind::Unreachable:
            break;
    }
    return engine::Status::Error(notListed + ", and " + why);
}

}  // namespace

engine::Status OpenThroughBoot(engine::Engine& engine, const std::string& scene) {
    engine::SceneManager& scenes = engine.Scenes();
    std::optional<int> index = engine.GetProject().SceneIndex(scene);
    if (scene.empty() || (index && *index == 0))
        return scenes.LoadScene(0);
    if (!index) {
        if (engine::Status status = CheckSceneFile(scene, engine.GetProject()); !status)
            return status;
    }
    if (engine::Status status = scenes.LoadScene(0); !status)
        return status;
    scenes.ApplyPendingLoad();
    // A project whose first scene is no boot (a test's, a showcase's) opens the scene itself.
    if (engine.GetWorld().FindAll<game::StartScene>().empty())
        return index ? scenes.LoadScene(scene) : scenes.LoadSceneFile(scene);
    engine.AddSubsystem(std::make_unique<game::LaunchRequest>(scene));
    return {};
}

engine::Status FinishBoot(engine::Engine& engine) {
    game::LaunchRequest* request = engine.GetSubsystem<game::LaunchRequest>();
    if (!request)
        return {};
    for (int frame = 0; frame < kMostBootFrames && !request->Opened(); ++frame)
        engine.RunHeadlessFrames(1);
    if (!request->Opened())
        return engine::Status::Error("the boot scene did not open \"" + request->Scene() + "\"");
    // The scene asked for replaced the boot at the end of the frame that asked for it.
    return request->Result();
}

}  // namespace app
