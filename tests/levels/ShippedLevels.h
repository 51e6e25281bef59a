#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Project.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/support/GameInstall.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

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

// Loads the shipped level `scene` as the game loads it and calls `visit` with each of its
// objects, in scene order; a level that does not load is a test failure.
template <class Visit>
void VisitLevelObjects(const std::string& scene, Visit visit) {
    test::TempAssets data;
    test::TestEngine engine;
    test::InstallGame(engine.Engine(), data.Dir());
    if (!engine.Engine().Scenes().LoadScene(scene)) {
        ADD_FAILURE() << scene << " does not load";
        return;
    }
    engine.Engine().Scenes().ApplyPendingLoad();
    for (engine::Object* object : engine.World().AllObjects())
        visit(*object);
}

}  // namespace test
