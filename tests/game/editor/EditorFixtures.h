#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/editor/LevelDocument.h"
#include "game/editor/LevelEditor.h"

namespace test {

// Templates read straight from the repository's assets, for editor tests without an engine.
game::SceneEntries::TemplateLookup FileTemplates();
// A shipped scene's document (assets/scenes/NAME.json).
nlohmann::json ShippedScene(const std::string& name);
// A new level as the editor makes it.
game::LevelDocument NewLevel();
// A pointer at a point of the play plane; controls are picked on the same point.
game::GridPoint At(float x, float y);
// A tap: down and up at one point.
void Tap(game::LevelEditor& editor, float x, float y);
// A drag through the given points, down at the first and up at the last.
void Drag(game::LevelEditor& editor, std::initializer_list<glm::vec2> points);

}  // namespace test
