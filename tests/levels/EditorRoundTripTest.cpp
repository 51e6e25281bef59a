// Every shipped level goes through the level editor unharmed: read into the editor's document,
// written back in the editor's layout, it is the same document and it plays the same, its
// solution reaching the gate at the same moment.

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Validate.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Project.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/Template.h"
#include "engine/input/InputScript.h"
#include "game/GameComponents.h"
#include "game/editor/LevelDocument.h"
#include "levels/ShippedLevels.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

const std::string kAssets = QT_TEST_ASSETS_DIR;

nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

class EditorRoundTripTest : public ::testing::TestWithParam<std::string> {};

TEST_P(EditorRoundTripTest, AShippedLevelSavedUnchangedIsTheSameLevel) {
    const std::string scene = GetParam();
    const nlohmann::json original = ReadJson(kAssets + "/scenes/" + scene + ".json");
    std::string written;
    {
        test::TestEngine engine;
        game::RegisterGameComponents(engine.Registry());
        game::LevelDocument document([&engine](std::string_view path) -> const nlohmann::json* {
            engine::TemplateRef loaded = engine.Engine().Assets().LoadTemplate(std::string(path));
            return loaded ? &loaded->root : nullptr;
        });
        ASSERT_TRUE(document.Load(original, scene).Ok());
        written = engine::SceneWriter(&engine.Registry()).Write(document.Scene());
    }
    // Only the layout differs: read back, it is the document that was read.
    EXPECT_EQ(nlohmann::json::parse(written), original) << scene;

    test::TempAssets folder;
    folder.Write(scene + ".json", written);
    engine::InputScript solution;
    ASSERT_TRUE(engine::InputScript::LoadFile(kAssets + "/solutions/" + scene + ".json", solution));
    test::TempAssets dataBefore, dataAfter;
    app::LevelReplay shipped = app::ReplayLevel(kAssets, dataBefore.Dir(), scene, solution);
    app::ReplayOptions fromFile;
    fromFile.sceneFile = folder.Dir() + "/" + scene + ".json";
    app::LevelReplay saved = app::ReplayLevel(kAssets, dataAfter.Dir(), scene, solution, fromFile);
    ASSERT_TRUE(shipped.reachedGoal) << shipped.problem;
    EXPECT_TRUE(saved.reachedGoal) << scene << ": " << saved.problem;
    EXPECT_DOUBLE_EQ(saved.seconds, shipped.seconds) << scene << " plays differently";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, EditorRoundTripTest,
                         ::testing::ValuesIn(test::BuildListLevels()),
                         [](const auto& level) { return level.param; });

}  // namespace
