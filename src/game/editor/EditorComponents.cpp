/*
 * Ties the three editor component types to the names they are registered under, in one call that
 * the owner of the registry makes.
 */
#include "game/editor/EditorComponents.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/input/ScreenButtonInput.h"
#include "game/editor/EditorCanvas.h"
#include "game/editor/EditorScreen.h"
#include "game/editor/EditorView.h"

namespace game {

void RegisterEditorComponents(engine::ComponentRegistry& registry) {
    registry.AddComponent<EditorView>("EditorView");
    registry.AddComponent<EditorCanvas>("EditorCanvas");
    registry.AddComponent<EditorScreen>("EditorScreen");
}

}  // namespace game
