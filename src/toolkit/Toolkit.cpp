/*
 * Sets up an engine for the toolkit in a fixed order: types, then variables, then save profiles.
 * The definitions file is loaded as a registered asset type, so registration has to come before
 * the load, and SaveProfiles is built on the variables, so it comes last. A failed load does not
 * stop the later steps; its status is returned at the end.
 */
#include "toolkit/Toolkit.h"

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Engine.h"
#include "toolkit/ToolkitComponents.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariableDefinitions.h"
#include "toolkit/variables/GlobalVariables.h"

namespace toolkit {

namespace {

constexpr const char* kDefinitions = "data/globals";

engine::Status LoadDefinitions(engine::Engine& engine, GlobalVariables& globals) {
    std::string error;
    std::shared_ptr<engine::DataAsset> asset = engine.Assets().LoadData(kDefinitions, &error);
    if (!asset)
        return engine::Status::Error(error);
    // The cast gives null when the file loaded as some other data asset type, which is reported
    // apart from a failed load.
    auto definitions = std::dynamic_pointer_cast<GlobalVariableDefinitions>(asset);
    if (!definitions)
        return engine::Status::Error(
            engine.Assets().DisplayPath(engine.Assets().FilePath(kDefinitions, ".json")) +
            " /type: expected \"GlobalVariableDefinitions\"");
    globals.SetDefinitions(*definitions);
    return {};
}

}  // namespace

engine::Status Install(engine::Engine& engine, const ToolkitOptions& options) {
    RegisterToolkitComponents(engine.Registry());
    std::string dataDir =
        options.dataDir.empty() ? SaveProfiles::DefaultDataDirectory() : options.dataDir;

    engine::Status status;
    GlobalVariables* globals = engine.GetSubsystem<GlobalVariables>();
    // Definitions are loaded only along with a new store, so installing again leaves the existing
    // variables alone.
    if (!globals) {
        globals = &engine.AddSubsystem(std::make_unique<GlobalVariables>());
        status = LoadDefinitions(engine, *globals);
    }
    SaveProfiles* profiles = engine.GetSubsystem<SaveProfiles>();
    if (!profiles)
        profiles = &engine.AddSubsystem(std::make_unique<SaveProfiles>(*globals, dataDir));
    // Runs for new and existing profiles alike, so a second Install applies its options too.
    profiles->SetDataDirectory(std::move(dataDir));
    profiles->SetCurrentProfile(options.profile);
    return status;
}

}  // namespace toolkit
