/*
 * Makes the screen button's rectangle and click call available to scene files by registering both
 * as fields under its type name.
 */
#include "engine/input/InputComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/input/ScreenButtonInput.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.AddComponent<ScreenButtonInput>("ScreenButtonInput", [](auto& type) {
        type.Field("rect", &ScreenButtonInput::rect).Field("onClick", &ScreenButtonInput::onClick);
    });
}

}  // namespace engine
