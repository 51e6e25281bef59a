/*
 * Runs the two level select screens in a test engine, the grid of boxes that scrolls and the flat
 * one with screen buttons, over catalogues the tests choose. For the grid, Open writes the
 * catalogue, builds the engine, stores the player's progress in globals and then opens the scene,
 * which reads them as it starts. The tests press arrows through the manager or call the touch
 * handlers directly, run frames, and compare boxes, scroll height, active scene and error lines.
 * Both layouts fill rows of five in catalogue order, and the place in that order is kept apart
 * from the level number. The flat screen's test builds its own engine without the fixture.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/PointerEvent.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelRect.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenPanel.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/Progress.h"
#include "game/menus/LevelSelect.h"
#include "game/menus/LevelSelectBox.h"
#include "game/menus/LevelSelectButton.h"
#include "game/menus/LevelSelectManager.h"
#include "support/TempAssets.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

// Gives a separate document at each call, so what one case edits does not reach the next. parse
// throws if the file cannot be read.
nlohmann::json ShippedScene(const std::string& name) {
    std::ifstream in(std::string(QT_TEST_ASSETS_DIR) + "/scenes/" + name + ".json");
    return nlohmann::json::parse(in);
}

using MoveState = game::LevelSelectManager::MoveState;

// The shipped level select over a catalogue of the test's own.
class LevelSelectTest : public ::testing::Test {
protected:
    // The scene is written here and not in Open, so that a test can replace it with an edited one
    // before opening.
    void SetUp() override { assets.WriteScene("LevelSelect", ShippedScene("LevelSelect")); }
    // The defaults describe a new profile. `completed` lists level numbers separated by spaces,
    // and `bestTaps` holds level:taps pairs such as "2:6".
    void Open(const std::vector<int>& catalogue, float levelNumber = 0.0f, float highest = 0.0f,
              const std::string& completed = "", const std::string& bestTaps = "") {
        assets.SetCatalogue(catalogue);
        // The old engine is gone before the next one is constructed, so two never exist together.
        engine.reset();
        engine = std::make_unique<test::FlowEngine>(data.Dir(), assets.Dir());
        toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();
        // The globals are set on the new engine before the scene opens, because the boxes are
        // built from them at start-up and the tests read the result one frame later.
        globals.Set("LevelNumber", levelNumber);
        globals.Set("HighestLevelNumber", highest);
        globals.Set("CompletedLevels", toolkit::GlobalValue(completed));
        globals.Set("BestTaps", toolkit::GlobalValue(bestTaps));
        engine->Open("LevelSelect");
        engine->RunFrames(1);
    }
    game::LevelSelectManager& Manager() {
        return *engine->World()
                    .Find("LevelSelectManager")
                    ->GetComponent<game::LevelSelectManager>();
    }
    // Returns level numbers, not places in the grid, in the order of the boxes.
    std::vector<int> EnabledLevels() {
        std::vector<int> enabled;
        for (const auto& box : Manager().Boxes())
            if (box->LevelEnabled())
                enabled.push_back(box->levelNumber);
        return enabled;
    }
    // Scrolling moves the shared parent of the boxes, so its y is the scroll height: 0 at the top
    // row, 3 more for each row scrolled.
    float Height() { return engine->World().Find("Boxes")->GetTransform().Position().y; }
    // Presses an arrow for `frames` frames and lets go; then runs until the grid is still.
    void Tap(MoveState direction, int frames = 1) {
        // A step that has begun runs to its end after the arrow is let go, so a single frame is
        // enough to move a whole row.
        Manager().SetMoveInput(direction);
        engine->RunFrames(frames);
        Manager().SetMoveInput(MoveState::Stop);
        engine->RunUntil([&] { return !Manager().buttonsAreMoving; }, 300);
    }

    test::FlowAssets assets;
    test::TempAssets data;
    std::unique_ptr<test::FlowEngine> engine;
};

TEST_F(LevelSelectTest, BoxesOpenUpToTheSuccessorOfTheHighestLevelReached) {
    struct Case {
        const char* what;
        std::vector<int> catalogue;
        float levelNumber;
        float highest;
        std::vector<int> enabled;
    };
    // The higher of the two numbers counts, and the catalogue entry after it opens too: levels 2
    // and 5 give 5, so 6 is open and 7 locked. A number missing from the catalogue has no
    // successor, so 4 opens 1 and 2 but not 5. With nothing reached, the first entry is open
    // whatever its number.
    const Case cases[] = {
        {"fresh profile", {1, 2, 3, 4, 5, 6}, 0, 0, {1}},
        {"after level 3", {1, 2, 3, 4, 5, 6}, 3, 0, {1, 2, 3, 4}},
        {"after the last level", {1, 2, 3, 4, 5, 6}, 6, 0, {1, 2, 3, 4, 5, 6}},
        {"a number not in the catalogue", {1, 2, 5, 9}, 4, 0, {1, 2}},
        {"the first level numbered high", {3, 5, 9}, 0, 0, {3}},
        {"level 2 replayed after level 5", {1, 2, 3, 4, 5, 6, 7}, 2, 5, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.catalogue, c.levelNumber, c.highest);
        EXPECT_EQ(EnabledLevels(), c.enabled);
    }
}

TEST_F(LevelSelectTest, BoxesShowTheirPlaceInTheCatalogueAndLoadTheirLevelOnTheTouch) {
    assets.SetBuildList({"Boot", "LevelSelect", "Level5"});
    assets.WriteScene("Level5", test::level::Scene({test::level::Manager()}));
    // Reaching level 2 opens the next catalogue entry, level 5, so the third box accepts the
    // touch.
    Open({1, 2, 5}, 2);
    const auto& boxes = Manager().Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    // The box shows its place, 3, but loads by its number, 5. Being third of five columns it
    // stands in the middle, at x = 0.
    EXPECT_EQ(boxes[2]->text->text, "3");
    EXPECT_EQ(boxes[2]->levelNumber, 5);
    EXPECT_EQ(boxes[2]->GetTransform().Position(), glm::vec3(0, 3, 0));
    boxes[2]->OnPointerDown({});
    EXPECT_TRUE(engine->Engine().Scenes().LoadPending()) << "the touch itself loads";
    // The load requested by the touch takes effect in this frame.
    engine->RunFrames(1);
    EXPECT_EQ(engine->Engine().Scenes().ActiveSceneName(), "Level5");
}

TEST_F(LevelSelectTest, LockedBoxesIgnoreTouchesAndShowTheirPadlockCompletedOnesTheirMark) {
    // Level 2 reached opens boxes 1 to 3, and two levels are listed as completed. Box 3 therefore
    // shows neither mark: open, but not yet finished.
    Open({1, 2, 3, 4}, 2, 0, "1 2");
    const auto& boxes = Manager().Boxes();
    std::vector<bool> locks, marks;
    for (const auto& box : boxes) {
        locks.push_back(box->lockedMark->ActiveSelf());
        marks.push_back(box->completedMark->ActiveSelf());
    }
    EXPECT_EQ(locks, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(marks, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(boxes[3]->text->FontMaterial(), boxes[3]->matDisabled);
    boxes[3]->OnPointerDown({});
    // A locked box does not even enter its pressed state, so there is nothing for a later release
    // to act on.
    EXPECT_FALSE(boxes[3]->Pressed());
    EXPECT_FALSE(engine->Engine().Scenes().LoadPending());
}

TEST_F(LevelSelectTest, CompletedBoxesShowTheirFewestTapsWithAStarAtOrUnderPar) {
    // Pars from the solutions: Level1 one tap, Level2 five; Level3 has none here.
    assets.Write("solutions/Level2.json", R"([
        {"time": 0.5, "action": "press", "target": "A"}, {"time": 0.6, "action": "release", "target": "A"},
        {"time": 1.0, "action": "press", "target": "B"}, {"time": 1.1, "action": "release", "target": "B"},
        {"time": 1.5, "action": "press", "target": "A"}, {"time": 1.6, "action": "release", "target": "A"},
        {"time": 2.0, "action": "press", "target": "B"}, {"time": 2.1, "action": "release", "target": "B"},
        {"time": 2.5, "action": "press", "target": "A"}, {"time": 2.6, "action": "release", "target": "A"}])");
    // Without a solution file level 3 has no par, so its two taps are shown but can earn no star.
    std::filesystem::remove(std::filesystem::path(assets.Dir()) / "solutions/Level3.json");
    Open({1, 2, 3, 4}, 3, 0, "1 2 3", "1:1 2:6 3:2");
    const auto& boxes = Manager().Boxes();
    std::vector<std::string> labels;
    std::vector<bool> stars;
    for (const auto& box : boxes) {
        labels.push_back(box->tapsLabel->text);
        stars.push_back(box->parMark->ActiveSelf());
    }
    // Level 1 meets its par of one. Level 2 took six taps against the five presses in its
    // solution, so it gets no star. Level 4 is not completed and its label stays empty.
    EXPECT_EQ(labels, (std::vector<std::string>{"1 tap", "6 taps", "2 taps", ""}));
    EXPECT_EQ(stars, (std::vector<bool>{true, false, false, false}));
    // A level without a solution is an ordinary case and logs no error.
    EXPECT_EQ(engine->Log().ErrorLines(), std::vector<std::string>{});
}

TEST_F(LevelSelectTest, EachRowTakesItsMaterialAndLaterRowsTheLast) {
    const std::vector<std::string> shipped = {"materials/menus/row_0", "materials/menus/row_1",
                                              "materials/menus/row_2"};
    for (size_t count : {3u, 1u}) {
        SCOPED_TRACE(count);
        nlohmann::json scene = ShippedScene("LevelSelect");
        for (auto& object : scene["objects"])
            if (object["name"] == "LevelSelectManager")
                object["components"][0]["buttonMaterials"] =
                    std::vector<std::string>(shipped.begin(), shipped.begin() + count);
        // Has to be written before Open, which loads the scene from this directory.
        assets.WriteScene("LevelSelect", scene);
        // Sixteen boxes make three full rows and a fourth with one box, one row more than the
        // longest material list.
        Open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
        const auto& materials = Manager().buttonMaterials;
        ASSERT_EQ(materials.size(), count);
        const auto& boxes = Manager().Boxes();
        ASSERT_EQ(boxes.size(), 16u);
        // The row is i / 5, held at the last material. Box 15 is in row 3, so it takes material 2
        // of three, or material 0 when there is just one.
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_EQ(boxes[i]->boxRenderer->SharedMaterial(),
                      materials[std::min(i / 5, count - 1)])
                << "box " << i;
    }
}

TEST_F(LevelSelectTest, TwentyThreeLevelsScrollOneRowATimeBetweenZeroAndSix) {
    std::vector<int> levels;
    for (int i = 1; i <= 23; ++i)
        levels.push_back(i);
    Open(levels);
    // Three rows are in view and a row is 3 units high. 23 levels need five rows, so the limit is
    // (5 - 3) * 3 = 6.
    EXPECT_EQ(Manager().maxY, 6);
    Tap(MoveState::Up);
    EXPECT_FLOAT_EQ(Height(), 3.0f) << "a tap moves one whole row";
    // Holding keeps moving row after row until the limit, and stays there.
    Manager().SetMoveInput(MoveState::Up);
    // Two seconds, more than the one remaining row needs, so the grid has time to run into its
    // limit with the arrow still held.
    engine->RunFrames(120);
    EXPECT_FLOAT_EQ(Height(), 6.0f);
    EXPECT_FALSE(Manager().buttonsAreMoving);
    Manager().SetMoveInput(MoveState::Stop);
    Tap(MoveState::Down);
    EXPECT_FLOAT_EQ(Height(), 3.0f);
    // Switching direction mid-step finishes the step, then goes the other way.
    Manager().SetMoveInput(MoveState::Up);
    // Six frames leave the grid between two rows, which the next two checks confirm before the
    // direction changes.
    engine->RunFrames(6);
    EXPECT_GT(Height(), 3.0f);
    EXPECT_LT(Height(), 6.0f);
    Manager().SetMoveInput(MoveState::Down);
    // Follows the greatest height until the grid first moves down. Had it turned round in the
    // middle of the step, this would stay below 6.
    float highest = Height();
    engine->RunUntil([&] {
        highest = std::max(highest, Height());
        return Height() < highest;
    });
    EXPECT_FLOAT_EQ(highest, 6.0f);
    // The grid is already on its way down, and letting go finishes that row, from 6 to 3.
    Manager().SetMoveInput(MoveState::Stop);
    engine->RunUntil([&] { return !Manager().buttonsAreMoving; }, 300);
    EXPECT_FLOAT_EQ(Height(), 3.0f);
}

TEST_F(LevelSelectTest, WithEveryRowInViewTheGridNeverScrolls) {
    struct Case {
        int levels;
        int maxY;
    };
    // With fewer than three rows the limit goes below zero: 6 levels fill two rows, (2 - 3) * 3 =
    // -3, and no levels give -9. Fifteen fill the view exactly.
    for (Case c : {Case{6, -3}, Case{15, 0}, Case{0, -9}}) {
        SCOPED_TRACE(c.levels);
        std::vector<int> levels;
        for (int i = 1; i <= c.levels; ++i)
            levels.push_back(i);
        Open(levels, 0);
        EXPECT_EQ(Manager().maxY, c.maxY);
        // A negative limit must not pull the grid down, so the target is 0 from any of these
        // heights, even those a grid this small would not reach by itself.
        for (float y : {0.0f, 3.0f, -3.0f})
            for (MoveState direction : {MoveState::Up, MoveState::Down, MoveState::Stop})
                EXPECT_EQ(Manager().TargetHeight(y, direction), 0.0f);
        Tap(MoveState::Up, 5);
        Tap(MoveState::Down, 5);
        EXPECT_EQ(Height(), 0.0f);
    }
}

TEST_F(LevelSelectTest, AnEmptyCatalogueIsOneErrorNamingItAndAnEmptyGrid) {
    Open({});
    EXPECT_TRUE(Manager().Boxes().empty());
    // Two texts are searched for but there is one error line in all, so that line names both the
    // asset and the field.
    EXPECT_EQ(engine->ErrorsContaining("data/scenes"), 1);
    EXPECT_EQ(engine->ErrorsContaining("/LevelNumbers"), 1);
    EXPECT_EQ(engine->Log().ErrorLines().size(), 1u);
}

TEST_F(LevelSelectTest, ABrokenBoxTemplateOrNoMaterialsStillBuildTheGrid) {
    nlohmann::json scene = ShippedScene("LevelSelect");
    for (auto& object : scene["objects"])
        if (object["name"] == "LevelSelectManager") {
            object["components"][0]["buttonMaterials"] = nlohmann::json::array();
            object["components"][0]["levelSelectBoxPrefab"] = "templates/menus/bare_box";
        }
    assets.WriteScene("LevelSelect", scene);
    // The template has a box component and a collider but none of the parts the box shows itself
    // with. It has to exist before Open, since the manager builds its boxes from it at start-up.
    std::ofstream(std::filesystem::path(assets.Dir()) / "templates/menus/bare_box.json")
        << R"({"name": "Bare", "components": [{"type": "LevelSelectBox"},
              {"type": "BoxCollider", "size": [2, 2, 2]}]})";
    Open({1, 2, 3}, 1);
    EXPECT_EQ(Manager().Boxes().size(), 3u);
    // Locking works without text or renderer: level 1 reached opens 1 and 2.
    EXPECT_EQ(EnabledLevels(), (std::vector<int>{1, 2}));
    EXPECT_EQ(engine->ErrorsContaining("field buttonMaterials is empty"), 1);
    // Three boxes come from this template, yet each absent part is reported once and not once per
    // box.
    EXPECT_EQ(engine->ErrorsContaining("without its text"), 1);
    EXPECT_EQ(engine->ErrorsContaining("without its boxRenderer"), 1);
    EXPECT_EQ(engine->Log().ErrorLines().size(), 3u);
}

TEST_F(LevelSelectTest, ProgressReadsOldProfilesAsReachedUpToTheirLevelNumber) {
    // Only LevelNumber is set, as in a profile with no highest level and no list of completed
    // ones. Levels 1 to 3 are then taken as completed.
    Open({1, 2, 3, 4, 5, 6}, 3);
    // Owned by the running scene, so the pointer is good only until the engine is replaced.
    const auto* catalogue = Manager().scenesData.get();
    EXPECT_EQ(game::Progress::HighestReached(), 3);
    EXPECT_EQ(game::Progress::CompletedLevels(catalogue), (std::set<int32_t>{1, 2, 3}));
    // Replaying level 2 keeps 3 as the highest and every completed level.
    game::Progress::RecordGoal(2, catalogue);
    // Lowered after the goal was recorded. From here nothing but what RecordGoal stored can still
    // tell that level 3 was reached, so the other order would lose it.
    toolkit::GlobalVariables::Require().Set("LevelNumber", 2);
    EXPECT_EQ(game::Progress::HighestReached(), 3);
    EXPECT_EQ(game::Progress::CompletedLevels(catalogue), (std::set<int32_t>{1, 2, 3}));
    game::Progress::RecordGoal(5, catalogue);
    EXPECT_EQ(game::Progress::HighestReached(), 5);
    // Level 4 is absent. Once goals are recorded, reaching 5 adds 5 alone and no longer implies
    // the levels below it.
    EXPECT_EQ(game::Progress::CompletedLevels(catalogue), (std::set<int32_t>{1, 2, 3, 5}));
}

}  // namespace

namespace {

TEST(FlatLevelSelectTest, ButtonsFillRowsOfFiveInsideThePanelAndEveryOneLoadsItsLevel) {
    // Both directories are declared before the engine, so they are destroyed after it and outlast
    // everything that reads from them.
    test::FlowAssets assets;
    test::TempAssets data;
    assets.SetCatalogue({1, 2, 5, 6, 7, 8});
    assets.SetBuildList({"Boot", "LevelSelect", "Level5"});
    assets.WriteScene("LevelSelectFlat", ShippedScene("LevelSelectFlat"));
    assets.WriteScene("Level5", test::level::Scene({test::level::Manager()}));
    test::FlowEngine engine(data.Dir(), assets.Dir());
    // Loads the scene by its path, as the flat screen is not in the build list set above. The load
    // stays pending until ApplyPendingLoad, and one more frame lets the screen build its buttons.
    ASSERT_TRUE(
        engine.Engine().Scenes().LoadSceneFile(assets.Dir() + "/scenes/LevelSelectFlat.json"));
    engine.Engine().Scenes().ApplyPendingLoad();
    engine.RunFrames(1);
    auto* screen = engine.World().Find("LevelSelect")->GetComponent<game::LevelSelect>();
    auto* panel = engine.World().FindPath("UI/Levels")->GetComponent<engine::ScreenPanel>();
    ASSERT_EQ(screen->Buttons().size(), 6u);
    EXPECT_EQ(panel->size.y, 700.0f) << "two rows";
    engine::PixelRect area = panel->ScreenRect();
    std::vector<engine::PixelRect> rects;
    for (const auto& button : screen->Buttons()) {
        rects.push_back(button->ScreenRect());
        // One pixel is taken off the far corner, so that a button ending exactly at the panel's
        // edge still counts as inside.
        EXPECT_TRUE(area.Contains(rects.back().Min()) && area.Contains(rects.back().Max() - 1.0f));
    }
    EXPECT_EQ(rects[1].y, rects[0].y);
    EXPECT_GT(rects[1].x, rects[0].x);
    EXPECT_EQ(rects[5].x, rects[0].x) << "the sixth starts the second row";
    // Screen y grows upwards, so the second row has the smaller value.
    EXPECT_LT(rects[5].y, rects[0].y);

    const auto& third = screen->Buttons()[2];
    EXPECT_EQ(third->numberText->text, "3");
    EXPECT_EQ(third->LevelNumber, 5);
    engine::PointerEvent touch;
    // Press and current position are the same point, 10 pixels inside the button's corner, so the
    // touch is a tap and not a drag.
    touch.position = touch.pressPosition = third->ScreenRect().Min() + 10.0f;
    third->OnPointerDown(touch);
    // While held, the number takes the colour of matOn. The load is checked after the release and
    // one more frame.
    EXPECT_EQ(third->numberText->textColor, third->matOn->color);
    third->OnPointerUp(touch);
    engine.RunFrames(1);
    EXPECT_EQ(engine.Engine().Scenes().ActiveSceneName(), "Level5");
}

}  // namespace
