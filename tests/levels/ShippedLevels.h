#pragma once

#include <string>
#include <vector>

#include "engine/assets/Project.h"

namespace test {

// The levels of the shipped build list in their order ("Level1", ...): every scene named
// Level<something> but the level select's. Empty when the project cannot be read, which the
// parameterised level tests then show as no cases at all.
inline std::vector<std::string> BuildListLevels() {
    engine::Project project;
    std::vector<std::string> levels;
    if (!project.LoadFile(std::string(QT_TEST_ASSETS_DIR) + "/project.json").empty())
        return levels;
    for (const std::string& scene : project.Scenes())
        if (scene.starts_with("Level") && !scene.starts_with("LevelSelect"))
            levels.push_back(scene);
    return levels;
}

}  // namespace test
