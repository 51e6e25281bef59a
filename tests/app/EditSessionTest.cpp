// A level made by script, as a player makes one on a phone: `quarterturn edit --headless` taps
// the palette and the level, play-tests it to the gate, keeps the run as its solution and saves;
// `quarterturn validate` then proves the saved level fair.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/ScreenLayout.h"
#include "game/camera/HorizontalFOVFitter.h"
#include "game/editor/EditorView.h"
#include "support/TempAssets.h"

namespace {

const std::string kGame = QT_GAME_BINARY;

// Where a point of the level appears in the editor on the reference phone (2340 x 1080), as a
// fraction of the screen: a new level's camera (0, 3, -20) turned 3 degrees down, drawn back by
// EditorView::kPullBack and moved left by half the difference of what the palette (390
// reference pixels) and the actions (170) cover, with the view its fitter gives it (the top band
// kept free).
glm::vec2 OnScreen(float x, float y, float z = 0.0f) {
    const glm::vec2 screen(2340.0f, 1080.0f);
    game::HorizontalFOVFitter fitter;
    fitter.keepTopBandFree = true;
    const float band = engine::ScreenLayout(glm::ivec2(screen), screen, 400.0f).TopBandPixels();
    const game::HorizontalFOVFitter::Fit fit = fitter.FitFor(screen, band);
    const float distance = 20.0f * game::EditorView::kPullBack;
    const float tanHalf = std::tan(glm::radians(fit.fieldOfView) * 0.5f);
    const float unitsPerPixel = 2.0f * distance * tanHalf / screen.y;
    const glm::vec3 camera(-(390.0f - 170.0f) * 0.5f * unitsPerPixel, 3.0f, -distance);
    const glm::quat turn = glm::angleAxis(glm::radians(3.0f), glm::vec3(1, 0, 0));
    const glm::vec3 local = glm::inverse(turn) * (glm::vec3(x, y, z) - camera);
    const float aspect = screen.x / screen.y;
    return {0.5f + fit.lensShift.x + 0.5f * local.x / (local.z * tanHalf * aspect),
            0.5f + fit.lensShift.y + 0.5f * local.y / (local.z * tanHalf)};
}

nlohmann::json Tap(double time, const nlohmann::json& where) {
    nlohmann::json press = {{"time", time}, {"action", "press"}};
    press.update(where);
    return press;
}

// A press at `where` and its release a tenth of a second later, added to `events`.
void TapAndRelease(nlohmann::json& events, double time, const nlohmann::json& where) {
    events.push_back(Tap(time, where));
    events.push_back({{"time", time + 0.1}, {"action", "release"}});
}

nlohmann::json Palette(const std::string& tool) {
    return {{"target", "EditorUI/Palette/" + tool}};
}

nlohmann::json Point(float x, float y, float z = 0.0f) {
    glm::vec2 at = OnScreen(x, y, z);
    return {{"screen", {at.x, at.y}}};
}

int RunGame(const std::string& arguments, std::string* output = nullptr) {
    std::string command = kGame + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        if (output)
            output->append(buffer, count);
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EditSessionTest, AScriptedLevelIsBuiltPlayTestedSavedAndProvedFair) {
    test::TempAssets folder;
    nlohmann::json events = nlohmann::json::array();
    auto tap = [&events](double time, const nlohmann::json& where) {
        TapAndRelease(events, time, where);
    };
    // A shelf over the way: four cubes painted in one stroke.
    tap(0.5, Palette("cube"));
    events.push_back(Tap(1.0, Point(-2.5f, 4.5f)));
    for (float x : {-1.5f, -0.5f, 0.5f})
        events.push_back({{"time", 1.0 + (x + 3.0) * 0.1},
                          {"action", "move"},
                          {"screen", Point(x, 4.5f)["screen"]}});
    events.push_back({{"time", 1.5}, {"action", "release"}});
    // A crate in the way, pushed along to the gate.
    tap(2.0, Palette("box"));
    tap(2.5, Point(-2.5f, 0.5f));
    // The left arrow goes: a second tap with the arrow tool.
    tap(3.0, Palette("arrow"));
    tap(3.5, Point(-9.5f, -1.5f, -0.8f));
    // Play to the gate holding the right arrow, keep the run, save.
    tap(4.0, {{"target", "EditorUI/Actions/play"}});
    events.push_back(Tap(5.0, {{"target", "Geometry/Arrow2"}}));
    events.push_back({{"time", 11.0}, {"action", "release"}});
    tap(14.0, {{"target", "EditorUI/Dialog/keep"}});
    tap(15.0, {{"target", "EditorUI/Actions/save"}});
    folder.Write("session.json", events.dump(1));

    const std::string data = folder.Dir() + "/data";
    std::string output;
    int edited =
        RunGame("edit Crate --headless --input " + folder.Dir() + "/session.json --data-dir " +
                    data + " --dump-state " + folder.Dir() + "/state.json",
                &output);
    ASSERT_EQ(edited, 0) << output;
    const std::string level = data + "/levels/Crate.json";
    ASSERT_TRUE(std::filesystem::exists(level)) << output;
    ASSERT_TRUE(std::filesystem::exists(data + "/levels/Crate.solution.json")) << output;

    std::ifstream stateFile(folder.Dir() + "/state.json");
    nlohmann::json state = nlohmann::json::parse(stateFile)["editor"];
    EXPECT_EQ(state["check"], "proved") << state.dump(1);
    std::vector<std::string> pieces = state["pieces"];
    EXPECT_NE(std::find(pieces.begin(), pieces.end(), "Geometry/Box"), pieces.end());
    EXPECT_EQ(std::find(pieces.begin(), pieces.end(), "Geometry/Arrow"), pieces.end())
        << "the left arrow was taken away";
    EXPECT_EQ(state["cubes"], 22 * 3 + 4);

    std::string proof;
    EXPECT_EQ(RunGame("validate " + level, &proof), 0) << proof;
    EXPECT_NE(proof.find("Crate: goal at"), std::string::npos) << proof;
}

// A run of the editor on a new level of the player's own, its editor state at the end.
nlohmann::json EditorStateAfter(test::TempAssets& folder, const std::string& level,
                                const nlohmann::json& events, int* exitCode = nullptr,
                                std::string* objects = nullptr) {
    folder.Write(level + ".input.json", events.dump(1));
    const std::string state = folder.Dir() + "/" + level + ".state.json";
    std::string output;
    int code = RunGame("edit " + level + " --headless --input " + folder.Dir() + "/" + level +
                           ".input.json --data-dir " + folder.Dir() + "/data --dump-state " + state,
                       &output);
    if (exitCode)
        *exitCode = code;
    std::ifstream file(state);
    if (!file)
        return {{"output", output}};
    nlohmann::json dump = nlohmann::json::parse(file);
    if (objects) {
        objects->clear();
        for (const nlohmann::json& object : dump["objects"])
            *objects += object.value("path", std::string()) + "\n";
    }
    nlohmann::json editor = dump["editor"];
    editor["output"] = output;
    return editor;
}

TEST(EditSessionTest, APlayTestLeftByItsListButtonReturnsToTheEditorAsItWas) {
    // Two strokes of cubes, the second undone; the view dragged two units along with the select
    // tool; the gate picked where it shows now.
    nlohmann::json edits = nlohmann::json::array();
    auto tap = [&edits](double time, const nlohmann::json& where) {
        TapAndRelease(edits, time, where);
    };
    tap(0.5, Palette("cube"));
    tap(1.0, Point(-4.5f, 3.5f));
    tap(1.5, Point(2.5f, 3.5f));
    tap(2.0, {{"target", "EditorUI/Actions/undo"}});
    tap(2.5, Palette("select"));
    edits.push_back(Tap(3.0, Point(0.0f, 6.5f)));
    for (int step = 1; step <= 4; ++step)
        edits.push_back({{"time", 3.0 + step * 0.1},
                         {"action", "move"},
                         {"screen", Point(-0.5f * static_cast<float>(step), 6.5f)["screen"]}});
    edits.push_back({{"time", 3.5}, {"action", "release"}});
    tap(4.0, Point(8.5f - 2.0f, 0.6f));

    nlohmann::json played = edits;
    auto also = [&played](double time, const nlohmann::json& where) {
        TapAndRelease(played, time, where);
    };
    also(4.5, {{"target", "EditorUI/Actions/play"}});
    // Walk a little, then leave by the level's list button.
    played.push_back(Tap(5.5, {{"target", "Geometry/Arrow2"}}));
    played.push_back({{"time", 6.5}, {"action", "release"}});
    also(7.0, {{"target", "UI/ListButton"}});

    // Each run saves its level on exit: two levels, one without the play-test and one with it.
    test::TempAssets folder;
    nlohmann::json before = EditorStateAfter(folder, "Kept", edits);
    nlohmann::json after = EditorStateAfter(folder, "Played", played);
    ASSERT_TRUE(before.contains("pan")) << before.dump(1);
    ASSERT_TRUE(after.contains("pan")) << after.dump(1);
    EXPECT_EQ(before["selected"], "Geometry/Gate") << before["output"];
    EXPECT_NEAR(before["pan"][0].get<double>(), 2.0, 0.05) << "the drag moved the view";
    EXPECT_NE(before["undo"], "");
    EXPECT_NE(before["redo"], "");
    for (const char* key : {"selected", "tool", "pan", "undoSteps", "undo", "redo", "cubes",
                            "pieces", "hasSolution", "offer"})
        EXPECT_EQ(after[key], before[key]) << key << "\n" << after["output"];
}

TEST(EditSessionTest, ASaveWhoseSolutionNoLongerWinsRingsTheControlItNames) {
    nlohmann::json events = nlohmann::json::array();
    auto tap = [&events](double time, const nlohmann::json& where) {
        TapAndRelease(events, time, where);
    };
    // The new level played to its gate and the run kept...
    tap(0.5, {{"target", "EditorUI/Actions/play"}});
    events.push_back(Tap(1.5, {{"target", "Geometry/Arrow2"}}));
    events.push_back({{"time", 7.5}, {"action", "release"}});
    tap(10.5, {{"target", "EditorUI/Dialog/keep"}});
    // ...then a wall too high to jump painted across the way, and saved.
    tap(11.0, Palette("cube"));
    events.push_back(Tap(11.5, Point(0.5f, 0.5f)));
    for (int row = 1; row <= 4; ++row)
        events.push_back({{"time", 11.5 + row * 0.1},
                          {"action", "move"},
                          {"screen", Point(0.5f, 0.5f + static_cast<float>(row))["screen"]}});
    events.push_back({{"time", 12.0}, {"action", "release"}});
    tap(12.5, {{"target", "EditorUI/Actions/save"}});

    test::TempAssets folder;
    int exitCode = -1;
    std::string objects;
    nlohmann::json state = EditorStateAfter(folder, "Walled", events, &exitCode, &objects);
    EXPECT_EQ(exitCode, 1) << state["output"];
    EXPECT_EQ(state["check"], "failed") << state.dump(1);
    // As written the run reaches no goal (said in words: no object to blame); each early and
    // late tap names the arrow it pressed.
    bool namesTheArrow = false;
    for (const nlohmann::json& problem : state["problems"])
        namesTheArrow = namesTheArrow || problem["path"] == "Geometry/Arrow2";
    EXPECT_TRUE(namesTheArrow) << state.dump(1);
    EXPECT_NE(state["message"].get<std::string>().find("checks failed: "), std::string::npos)
        << state["message"];
    EXPECT_NE(objects.find("EditorOverlay/Problem Arrow2\n"), std::string::npos)
        << "the arrow the failing tap pressed is ringed on the level";
}

TEST(EditSessionTest, AStrokeMovingEveryFramePaintsTheRowUnderTheFinger) {
    // Each cube painted rebuilds the level's picture, its camera too; the next move, a frame
    // later, must still fall where the picture shows.
    nlohmann::json events = nlohmann::json::array();
    events.push_back(Tap(0.5, Palette("cube")));
    events.push_back({{"time", 0.6}, {"action", "release"}});
    events.push_back(Tap(1.0, Point(-4.5f, 4.5f)));
    double time = 1.0;
    for (float x = -4.2f; x <= 0.6f; x += 0.6f) {
        time += 1.0 / 60.0;
        events.push_back(
            {{"time", time}, {"action", "move"}, {"screen", Point(x, 4.5f)["screen"]}});
    }
    events.push_back({{"time", time + 0.1}, {"action", "release"}});

    test::TempAssets folder;
    nlohmann::json state = EditorStateAfter(folder, "Stroke", events);
    std::ifstream file(folder.Dir() + "/data/levels/Stroke.json");
    ASSERT_TRUE(file) << state["output"];
    nlohmann::json level = nlohmann::json::parse(file);
    // The floor, and one block: the six cells from x -5 to 1 on the row from y 4 to 5.
    std::vector<nlohmann::json> blocks;
    for (const nlohmann::json& group : level["objects"])
        if (group.value("name", "") == "Geometry")
            for (const nlohmann::json& child : group["children"])
                if (child.value("name", "").starts_with("Cubes"))
                    blocks.push_back(child);
    ASSERT_EQ(blocks.size(), 2u) << level.dump(1);
    EXPECT_EQ(blocks[1]["position"], nlohmann::json({-2, 4.5, 0})) << blocks[1].dump();
    EXPECT_EQ(blocks[1]["components"][0]["size"], nlohmann::json({6, 1, 1})) << blocks[1].dump();
}

TEST(EditSessionTest, ALevelMadeFromMyLevelsIsProvedWhenSaved) {
    // The game played as a player plays it, not `quarterturn edit`: New level on My levels,
    // a play-test to the gate, the run kept and saved.
    nlohmann::json events = nlohmann::json::array();
    auto tap = [&events](double time, const nlohmann::json& where) {
        TapAndRelease(events, time, where);
    };
    tap(1.0, {{"target", "MyLevelsUI/new"}});
    tap(3.0, {{"target", "EditorUI/Actions/play"}});
    events.push_back(Tap(4.5, {{"target", "Geometry/Arrow2"}}));
    events.push_back({{"time", 10.5}, {"action", "release"}});
    tap(13.5, {{"target", "EditorUI/Dialog/keep"}});
    tap(14.5, {{"target", "EditorUI/Actions/save"}});

    test::TempAssets folder;
    folder.Write("new.json", events.dump(1));
    std::string output;
    ASSERT_EQ(RunGame("run --headless --scene MyLevels --seconds 16 --input " + folder.Dir() +
                          "/new.json --data-dir " + folder.Dir() + "/data --dump-state " +
                          folder.Dir() + "/state.json",
                      &output),
              0)
        << output;
    std::ifstream stateFile(folder.Dir() + "/state.json");
    ASSERT_TRUE(stateFile) << output;
    nlohmann::json state = nlohmann::json::parse(stateFile)["editor"];
    EXPECT_EQ(state["level"], "My level") << output;
    EXPECT_EQ(state["check"], "proved") << state.dump(1) << output;
    EXPECT_TRUE(std::filesystem::exists(folder.Dir() + "/data/levels/My level.solution.json"));
}

TEST(EditSessionTest, ASymbolsMarkerLandsWhereTheFingerLetsGo) {
    // The button goes down with the finger, the level is shown all through the drag, and the
    // marker stands on the floor where the finger comes up.
    nlohmann::json events = nlohmann::json::array();
    events.push_back(Tap(0.5, Palette("symbol")));
    events.push_back({{"time", 0.6}, {"action", "release"}});
    events.push_back(Tap(1.0, Point(-1.5f, -1.5f, -0.8f)));
    double time = 1.0;
    for (glm::vec2 at : {glm::vec2(-1.0f, -0.5f), glm::vec2(0.5f, 0.3f), glm::vec2(3.8f, 0.3f)}) {
        time += 0.1;
        events.push_back(
            {{"time", time}, {"action", "move"}, {"screen", Point(at.x, at.y)["screen"]}});
    }
    events.push_back({{"time", time + 0.1}, {"action", "release"}});

    test::TempAssets folder;
    nlohmann::json state = EditorStateAfter(folder, "Marked", events);
    std::ifstream file(folder.Dir() + "/data/levels/Marked.json");
    ASSERT_TRUE(file) << state["output"];
    nlohmann::json level = nlohmann::json::parse(file);
    nlohmann::json marker;
    for (const nlohmann::json& group : level["objects"])
        if (group.value("name", "") == "Geometry")
            for (const nlohmann::json& child : group["children"])
                if (child.value("name", "") == "Marker")
                    marker = child;
    ASSERT_FALSE(marker.is_null()) << level.dump(1);
    EXPECT_EQ(marker["position"], nlohmann::json({3.5, 0, 0})) << marker.dump();
}

TEST(EditSessionTest, AnEditEndingDuringAPlayTestStillSavesAndExits) {
    // The frames run out while the play-test holds the arrow: the level is written and the
    // game closes as any run does.
    nlohmann::json events = nlohmann::json::array();
    events.push_back(Tap(0.5, {{"target", "EditorUI/Actions/play"}}));
    events.push_back({{"time", 0.6}, {"action", "release"}});
    events.push_back(Tap(2.0, {{"target", "Geometry/Arrow2"}}));
    test::TempAssets folder;
    folder.Write("held.json", events.dump());
    std::string output;
    EXPECT_EQ(RunGame("edit Held --headless --frames 200 --input " + folder.Dir() +
                          "/held.json --data-dir " + folder.Dir() + "/data",
                      &output),
              0)
        << output;
    EXPECT_NE(output.find("edit: wrote"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(folder.Dir() + "/data/levels/Held.json")) << output;
}

}  // namespace
