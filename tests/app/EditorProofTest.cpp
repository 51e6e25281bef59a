// Levels made in the editor are proved the way the shipped ones are: replayed headless as
// levels of the player's own, by `quarterturn validate FILE`.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Validate.h"
#include "engine/input/InputScript.h"
#include "support/TempAssets.h"

namespace {

// Everything the test doesn't write itself is read from this folder: kWalk names its templates,
// the crouch state and the scenes data by paths relative to the assets.
const std::string kAssets = QT_TEST_ASSETS_DIR;

// A level as the editor writes a new one: a floor, a character at x -8.5, the gate at 8.5.
const char* kWalk = R"({"objects": [
 {"name": "LevelManager", "components": [{"type": "LevelManager", "scenesData": "data/scenes"}]},
 {"name": "MovementManager", "components": [{"type": "MovementManager", "level": {"object": "LevelManager", "component": "LevelManager"}, "crouchStateAsset": "data/states/crouch", "spherePrefab": "templates/spherePrefab", "sphereCrouchPrefab": "templates/sphereCrouchPrefab"}]},
 {"template": "templates/camera", "name": "Main Camera", "position": [0, 3, -20], "components": [{"type": "CameraMovementMultiplayer", "yOffset": 3, "minX": 0, "maxX": 0, "yIsFixed": true}]},
 {"template": "templates/look", "name": "Look", "components": [{"type": "LevelLook", "presetIndex": 0}]},
 {"name": "Geometry", "children": [
   {"name": "Cubes1", "layer": "Geometry", "position": [0, -1.5, 0], "components": [{"type": "BoxCollider", "size": [22, 3, 1]}, {"type": "LevelCubes"}]},
   {"template": "templates/gate", "name": "Gate", "position": [8.5, 0, 0]},
   {"template": "templates/controls/arrow", "name": "Arrow2", "position": [-7.5, -1.5, -0.8], "rotation": [180, 90, 0], "components": [{"type": "ButtonObjectArrow", "movement": {"object": "MovementManager", "component": "MovementManager"}}]}]},
 {"template": "templates/player", "name": "Player", "position": [-8.5, 0, 0], "rotation": [0, 90, 0]},
 {"name": "ResetPlane", "layer": "Trigger", "position": [0, -6.5, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [80, 1, 50]}, {"type": "ResetPlane", "level": {"object": "LevelManager", "component": "LevelManager"}}]},
 {"template": "templates/ui/level_hud", "name": "UI"}]})";

// The gate stands 17 units to the right of the character, and the solution is one long hold of the
// arrow, from 0.6 s to 4.7 s. Reaching the goal therefore needs the scene loader, the arrow
// control, the walk and the gate to work together from a file outside the assets.
TEST(EditorProofTest, ALevelFileReplaysAsALevelOfThePlayersOwn) {
    test::TempAssets folder;
    folder.Write("Walk.json", kWalk);
    engine::InputScript script;
    // The script comes from text, and the file name is passed only as a label, since no such file
    // is written to the folder. The assert stops the test here if the script is refused, so a
    // level is never blamed for a solution that did not load.
    ASSERT_TRUE(engine::InputScript::LoadText(
        R"([{"time": 0.6, "action": "press", "target": "Geometry/Arrow2"},
            {"time": 4.7, "action": "release", "target": "Geometry/Arrow2"}])",
        "walk.solution.json", script));
    app::ReplayOptions options;
    // The level is found through this path and not through the assets, where nothing called Walk
    // has been added. The second argument of ReplayLevel is likewise a data folder inside the
    // temporary one.
    options.sceneFile = folder.Dir() + "/Walk.json";
    app::LevelReplay replay =
        app::ReplayLevel(kAssets, folder.Dir() + "/data", "Walk", script, options);
    EXPECT_TRUE(replay.reachedGoal) << replay.problem;
    // The goal has to come between 4.3 s and 4.9 s, so a change to the walking speed or to the
    // start of the walk fails here even when the gate is still reached.
    EXPECT_NEAR(replay.seconds, 4.6, 0.3);
}

}  // namespace
