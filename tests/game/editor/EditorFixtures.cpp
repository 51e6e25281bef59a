/*
 * Helpers that let editor tests work on JSON assets from disk and drive the editor with pointer
 * events. Templates are read on first use and kept, while scenes are read anew on each call.
 */
#include "game/editor/EditorFixtures.h"

#include <fstream>

namespace test {

// The cache is shared by all copies of the returned function and lives as long as one of them
// does.
game::SceneEntries::TemplateLookup FileTemplates() {
    auto cache = std::make_shared<std::map<std::string, nlohmann::json>>();
    return [cache](std::string_view path) -> const nlohmann::json* {
        std::string key(path);
        auto found = cache->find(key);
        if (found == cache->end()) {
            std::ifstream file(std::string(QT_TEST_ASSETS_DIR) + "/" + key + ".json");
            nlohmann::json root =
                file ? nlohmann::json::parse(file, nullptr, false) : nlohmann::json();
            // A missing or malformed file is stored too, so it is not read again and gives null
            // each time. Map entries do not move on insertion, so pointers handed out earlier stay
            // valid.
            found = cache->emplace(key, std::move(root)).first;
        }
        return found->second.is_object() ? &found->second : nullptr;
    };
}

nlohmann::json ShippedScene(const std::string& name) {
    // A missing or malformed scene makes parse throw, which fails the calling test.
    std::ifstream file(std::string(QT_TEST_ASSETS_DIR) + "/scenes/" + name + ".json");
    return nlohmann::json::parse(file);
}

game::LevelDocument NewLevel() {
    game::LevelDocument level(FileTemplates());
    level.NewLevel("Test level");
    return level;
}

game::GridPoint At(float x, float y) {
    return {{x, y}, {x, y}};
}

void Tap(game::LevelEditor& editor, float x, float y) {
    editor.PointerDown(At(x, y));
    editor.PointerUp(At(x, y));
}

// The list must not be empty. The first point is also sent as a drag, so a drag through two points
// gives one down, two drags and one up.
void Drag(game::LevelEditor& editor, std::initializer_list<glm::vec2> points) {
    const glm::vec2* first = points.begin();
    editor.PointerDown(At(first->x, first->y));
    for (const glm::vec2& point : points)
        editor.PointerDrag(At(point.x, point.y));
    const glm::vec2& last = *(points.end() - 1);
    editor.PointerUp(At(last.x, last.y));
}

}  // namespace test
