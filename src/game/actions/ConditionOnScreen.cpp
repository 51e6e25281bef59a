#include "game/actions/ConditionOnScreen.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"

namespace game {

bool ConditionOnScreen::Check(engine::Object* invoker) {
    engine::Object* object = target.Resolve(invoker);
    if (!object || object->IsDestroying())
        return false;
    // Inactive parts count too: a hidden object is one that is not drawn, which is exactly what
    // a test for "not on screen" asks about.
    const auto* renderer = object->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer)
        return false;
    return renderer->IsVisible() == isVisible.Value();
}

}  // namespace game
