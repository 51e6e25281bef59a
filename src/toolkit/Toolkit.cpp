#include "toolkit/Toolkit.h"

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/runtime/Engine.h"
#include "toolkit/ToolkitComponents.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariableDefinitions.h"
#include "toolkit/variables/GlobalVariables.h"

namespace toolkit {

void Install(engine::Engine& engine, const ToolkitOptions& options) {
    RegisterToolkitComponents(engine.Registry());
    std::string dataDir =
        options.dataDir.empty() ? SaveProfiles::DefaultDataDirectory() : options.dataDir;

    GlobalVariables* globals = engine.GetSubsystem<GlobalVariables>();
    if (!globals) {
        globals = &engine.AddSubsystem(std::make_unique<GlobalVariables>());
        if (auto definitions = engine.Assets().Load<GlobalVariableDefinitions>("data/globals"))
            globals->SetDefinitions(*definitions);
    }
    SaveProfiles* profiles = engine.GetSubsystem<SaveProfiles>();
    if (!profiles)
        profiles = &engine.AddSubsystem(std::make_unique<SaveProfiles>(*globals, dataDir));
    profiles->SetDataDirectory(std::move(dataDir));
    profiles->SetCurrentProfile(options.profile);
}

}  // namespace toolkit
