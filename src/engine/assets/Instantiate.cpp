/*
 * Makes live objects from templates on behalf of game code. Each overload refuses an empty
 * reference with a log line and null, then passes the template to a SceneLoader built for that one
 * call from the running engine's world, registry, assets and project.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

SceneLoader LoaderOfRunningEngine() {
    EngineContext& engine = EngineContext::Get();
    return SceneLoader(engine.GetWorld(), engine.Registry(), engine.Assets(), engine.GetProject());
}

}  // namespace

Object* Instantiate(const TemplateRef& source, Transform* parent) {
    if (!source) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    return LoaderOfRunningEngine().Instantiate(*source, parent);
}

Object* Instantiate(const TemplateRef& source, const glm::vec3& position, const glm::quat& rotation,
                    Transform* parent) {
    if (!source) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    // The loader applies this placement after building the object and before committing it,
    // overriding the authored position and rotation.
    return LoaderOfRunningEngine().Instantiate(*source, position, rotation, parent);
}

Object* Instantiate(const TemplateRef& source, const nlohmann::json::json_pointer& part,
                    Transform* parent) {
    if (!source) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    return LoaderOfRunningEngine().Instantiate(*source, part, parent);
}

}  // namespace engine
