// The fairness check of `quarterturn validate`: how it cuts a solution into taps and moves one,
// how it sees a control on the screen, and that it fails, naming the level, the tap and the
// shape, on levels made unfair on purpose.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ControlView.h"
#include "app/LevelFairness.h"
#include "app/Validate.h"
#include "engine/render/Renderer.h"
#include "game/GameComponents.h"
#include "game/controls/ButtonObjectBase.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using app::LevelFairness;
using nlohmann::json;

const std::string kAssets = QT_TEST_ASSETS_DIR;

// Events are tied to taps by finger, and an event without a pointer belongs to the default one.
// The move at 0.7 s and the release at 0.8 s thus join the press at 0.5 s, although the press of
// finger 2 is written between them.
TEST(LevelFairnessTest, ATapIsAPressWithTheMovesAndReleaseOfItsFingerAndMovesAsOne) {
    const json events = json::parse(R"([
        {"time": 0.5, "action": "press", "target": "Geometry/ArrowRight"},
        {"time": 0.6, "action": "press", "screen": [0.9, 0.1], "pointer": 2},
        {"time": 0.7, "action": "move", "screen": [0.5, 0.5]},
        {"time": 0.8, "action": "release"},
        {"time": 0.9, "action": "release", "pointer": 2},
        {"time": 1.0, "action": "release", "pointer": 3},
        {"time": 0.2, "action": "press", "target": "Geometry/DashUp", "pointer": 4},
        {"time": 0.3, "action": "release", "pointer": 4}
    ])");
    const std::vector<LevelFairness::Tap> taps = LevelFairness::Taps(events);
    ASSERT_EQ(taps.size(), 3u) << "the release of a finger that is not down is no tap";
    // In the order they are pressed, whatever the order they are written in.
    EXPECT_EQ(taps[0].what, "Geometry/DashUp");
    // These are positions in the list as written, not in order of time: the press at 0.2 s is the
    // seventh event, index 6.
    EXPECT_EQ(taps[0].events, (std::vector<size_t>{6, 7}));
    EXPECT_EQ(taps[1].what, "Geometry/ArrowRight");
    EXPECT_EQ(taps[1].events, (std::vector<size_t>{0, 2, 3}));
    EXPECT_DOUBLE_EQ(taps[1].time, 0.5);
    // A press with no target is named by its place on the screen, to two decimals.
    EXPECT_EQ(taps[2].what, "screen (0.90, 0.10)");
    EXPECT_EQ(taps[2].events, (std::vector<size_t>{1, 4}));

    struct Case {
        size_t tap;
        double seconds;
        std::vector<double> times;  // of every event, as written
    };
    // The first case moves three events of one tap by 0.3 s: 0.5, 0.7 and 0.8 become 0.8, 1.0 and
    // 1.1. In the second, 0.5 - 0.6 would be -0.1 and is held at 0, while the move and the release
    // still shift by the full 0.6, so the hold shrinks from 0.3 s to 0.2 s. In the third, press
    // and release both end at 0.
    const Case cases[] = {
        {1, 0.3, {0.8, 0.6, 1.0, 1.1, 0.9, 1.0, 0.2, 0.3}},
        {1, -0.6, {0.0, 0.6, 0.1, 0.2, 0.9, 1.0, 0.2, 0.3}},  // never before the start
        {0, -0.3, {0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tap " + std::to_string(c.tap) + " by " + std::to_string(c.seconds));
        // The result keeps the size and order of the written list, even when the times are no
        // longer ascending, so the indices stored in the taps still fit it. The source is left
        // unchanged and serves every case.
        const json shifted = LevelFairness::ShiftTap(events, taps, c.tap, c.seconds);
        ASSERT_EQ(shifted.size(), events.size());
        for (size_t index = 0; index < shifted.size(); ++index)
            EXPECT_NEAR(shifted[index]["time"].get<double>(), c.times[index], 1e-9) << index;
        // Every tap on a finger of its own; what belongs to no tap is left as it was.
        EXPECT_EQ(shifted[6]["pointer"], 1);
        // The finger is the tap's place in pressing order plus one, so the second tap gets 2 for
        // its press and its release, whatever the file said. Event 5 belongs to no tap and keeps
        // the 3 it was written with.
        EXPECT_EQ(shifted[0]["pointer"], 2);
        EXPECT_EQ(shifted[3]["pointer"], 2);
        EXPECT_EQ(shifted[4]["pointer"], 3);
        EXPECT_EQ(shifted[5]["pointer"], 3);
    }
}

// Two taps give thirteen runs: five screen shapes, then four shifts for each tap. The comparison
// of the whole label list fixes their number, their order and the wording that validate later
// prints.
TEST(LevelFairnessTest, APlanReplaysTheSolutionOnEveryShapeThenEachTapEarlyAndLate) {
    const json events = json::parse(R"([
        {"time": 0.5, "action": "press", "target": "Geometry/DashUp"},
        {"time": 0.6, "action": "release", "target": "Geometry/DashUp"},
        {"time": 1.25, "action": "press", "target": "Geometry/ArrowLeft"},
        {"time": 3.0, "action": "release", "target": "Geometry/ArrowLeft"}
    ])");
    const std::vector<LevelFairness::Run> runs = LevelFairness::Plan("Level9", events);
    std::vector<std::string> labels;
    for (const LevelFairness::Run& run : runs) {
        // A label numbers taps from 1 and gives the time written in the solution, not the shifted
        // one, so a failure can be looked up in the file.
        labels.push_back(run.label);
        EXPECT_EQ(run.scene, "Level9");
        // Only the runs that change the shape look at the controls. The shifted ones ask just
        // whether the goal is still reached.
        EXPECT_EQ(run.checkControls, run.label.starts_with("at ")) << run.label;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "at 19.5:9 (2340x1080)",
                          "at 4:3 (2048x1536)",
                          "at 16:9 (1920x1080)",
                          "at 21:9 (2520x1080)",
                          "at portrait 9:19.5 (1080x2340)",
                          "tap 1 (Geometry/DashUp at 0.50 s) 0.3 s early",
                          "tap 1 (Geometry/DashUp at 0.50 s) 0.1 s early",
                          "tap 1 (Geometry/DashUp at 0.50 s) 0.1 s late",
                          "tap 1 (Geometry/DashUp at 0.50 s) 0.3 s late",
                          "tap 2 (Geometry/ArrowLeft at 1.25 s) 0.3 s early",
                          "tap 2 (Geometry/ArrowLeft at 1.25 s) 0.1 s early",
                          "tap 2 (Geometry/ArrowLeft at 1.25 s) 0.1 s late",
                          "tap 2 (Geometry/ArrowLeft at 1.25 s) 0.3 s late",
                      }));
    EXPECT_EQ(runs[0].events, events) << "the reference phone plays the solution as written";
    // Run 5 is the first shifted one, and it uses the width of the reference phone.
    EXPECT_EQ(runs[5].shape.width, 2340);
    // The release moves along with its press: 0.6 s less 0.3 s is 0.3 s.
    EXPECT_NEAR(runs[5].events[1]["time"].get<double>(), 0.3, 1e-9);
}

// A camera 20 units in front of the play plane on a 21:9 screen, a retry button in the top
// right corner, and one control whose collider is a unit cube.
TEST(ControlViewTest, AControlIsFairWhenAllOfItIsInViewAndClearOfTheScreenButtons) {
    test::TestEngine engine;
    game::RegisterGameComponents(engine.Registry());
    // The size is set before the scene is loaded, so the camera fitter and the anchored button
    // work with 21:9 from their first frame. A plain 30 degree view would be 10.7 units tall at
    // this distance; the 9.95 used below is what the fitter makes of it.
    engine::Renderer::Current()->SetScreenSize(2520, 1080);
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20],
         "components": [{"type": "Camera", "fieldOfView": 30}, {"type": "HorizontalFOVFitter"}]},
        {"name": "UI", "children": [{"name": "Retry", "components": [
            {"type": "ScreenButton", "anchor": "topRight", "offset": [48, 48], "size": [170, 170]},
            {"type": "ScreenButtonInput"}]}]},
        {"name": "Control", "components": [{"type": "ButtonObjectBase"},
                                           {"type": "BoxCollider", "size": [1, 1, 1]}]},
        {"name": "Bell", "position": [0, -6, 0],
         "components": [{"type": "TriggerOnPointerDown"},
                        {"type": "SphereCollider", "radius": 0.5}]}]})"));
    // One frame lets the fitter and the button layout take effect before anything is measured.
    engine.RunFrames(1);
    engine::Object& control = *engine.World().FindPath("Control");
    const auto& button = *control.GetComponent<game::ButtonObjectBase>();
    // At 20 units the view of 21:9 is 23.2 wide and 9.95 tall; the cube's near face, half a
    // unit closer, sees 22.6 by 9.7.
    struct Case {
        glm::vec3 position;
        const char* problem;
    };
    // The cube reaches half a unit from its centre, and its near face decides. At x -11.2 it
    // extends to -11.7, past the 11.3 visible there. At y -4.6 it extends to -5.1, past 4.85,
    // while at -4.2 it stops at -4.7 and fits. The last position is fully in view, reaching 10.9
    // and 4.5, so the button is the only thing left to object to. An empty text means no problem.
    const Case cases[] = {
        {{0, 0, 0}, ""},
        {{-11.2f, 0, 0}, "reaches past the left edge of the view"},
        {{11.2f, 0, 0}, "reaches past the right edge of the view"},
        {{0, -4.6f, 0}, "reaches past the bottom of the view"},
        {{0, 4.6f, 0}, "reaches past the top of the view"},
        {{0, -4.2f, 0}, ""},
        {{0, 0, -25}, "stands behind the camera"},
        {{10.4f, 4.0f, 0}, "lies under the screen button UI/Retry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.position.x << ", " << c.position.y << ", " << c.position.z);
        // The same control is moved from case to case and no frame runs in between, so the answer
        // has to follow the transform as it stands at the call.
        control.GetTransform().SetPosition(c.position);
        EXPECT_EQ(app::ControlView::Problem(button), c.problem);
    }
    // Whatever a finger presses is held to the same view as the buttons: a scripted bell too.
    EXPECT_EQ(app::ControlView::Problems(engine.World()),
              (std::vector<std::string>{"control Control lies under the screen button UI/Retry",
                                        "control Bell reaches past the bottom of the view"}));
}

// Assets with the shipped templates, data, materials, sounds and boot scene, and levels of the
// test's own in the build list.
class UnfairLevels {
public:
    // Shares the shipped folders by symbolic link, so the test levels use the real templates and
    // data without a copy.
    UnfairLevels() {
        for (const char* folder : {"templates", "data", "materials", "audio"})
            fs::create_directory_symlink(fs::path(kAssets) / folder,
                                         fs::path(assets.Dir()) / folder);
        // This folder is a real one with only Boot linked into it. Were the whole folder a link,
        // Level would write its scenes into the shipped assets.
        fs::create_directories(fs::path(assets.Dir()) / "scenes");
        fs::create_symlink(fs::path(kAssets) / "scenes" / "Boot.json",
                           fs::path(assets.Dir()) / "scenes" / "Boot.json");
        std::ifstream in(kAssets + "/project.json");
        project = json::parse(in);
        // The other project settings stay as shipped. The braces make a JSON array of one name,
        // which Level then extends.
        project["scenes"] = {"Boot"};
    }

    // Adds a level to the build list: its geometry and controls, and its solution.
    void Level(const std::string& name, const json& geometry, const json& solution) {
        // In these initializer lists, a list made up only of pairs that start with a string
        // becomes a JSON object, and any other list an array. That is why a components list
        // holding a single component has one more pair of braces than seems necessary: without it,
        // the component would stand where the array belongs.
        json objects = {
            {{"name", "LevelManager"},
             {"components", {{{"type", "LevelManager"}, {"scenesData", "data/scenes"}}}}},
            {{"name", "MovementManager"},
             {"components",
              {{{"type", "MovementManager"},
                {"level", {{"object", "LevelManager"}, {"component", "LevelManager"}}},
                {"crouchStateAsset", "data/states/crouch"},
                {"spherePrefab", "templates/spherePrefab"},
                {"sphereCrouchPrefab", "templates/sphereCrouchPrefab"}}}}},
            {{"template", "templates/camera"},
             {"name", "Main Camera"},
             {"position", {0, 3.0, -18}},
             {"components",
              {{{"type", "CameraMovementMultiplayer"},
                {"level", {{"object", "LevelManager"}, {"component", "LevelManager"}}},
                {"yOffset", 3.0},
                {"yIsFixed", true}}}}},
            {{"name", "Geometry"}, {"children", geometry}},
            {{"template", "templates/player"},
             {"name", "Player"},
             {"position", {-8.5, 0, 0}},
             {"rotation", {0, 90, 0}}},
            {{"name", "ResetPlane"},
             {"layer", "Trigger"},
             {"position", {0, -6.5, 0}},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {80, 1, 50}}},
               {{"type", "ResetPlane"},
                {"level", {{"object", "LevelManager"}, {"component", "LevelManager"}}}}}}}};
        assets.Write("scenes/" + name + ".json", json{{"objects", objects}}.dump(1));
        // The solution gets the same name as its scene, which is what pairs the two.
        assets.Write("solutions/" + name + ".json", solution.dump(1));
        project["scenes"].push_back(name);
        // The project file is written anew after each level, so the one on disk lists Boot and the
        // levels added so far, in the order they were added.
        assets.Write("project.json", project.dump(1));
    }

    // A solid box one unit deep in the play plane, given by its centre. A ground with centre
    // (-7.5, -2.5) and size (9, 5) spans x -12 to -3 and has its top at y 0, the height at which
    // the character starts.
    static json Block(const std::string& name, glm::vec2 center, glm::vec2 size) {
        return {{"name", name},
                {"layer", "Geometry"},
                {"position", {center.x, center.y, 0}},
                {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, 1}}}}}};
    }
    // The kind selects both the template and the component type, and anything other than "arrow"
    // is treated as a dash. The tip is the rotation about x in degrees: the levels below use 180
    // for controls that point right and 90 for the one that points up.
    static json Control(const std::string& kind, const std::string& name, glm::vec3 position,
                        float tip) {
        std::string type = kind == "arrow" ? "ButtonObjectArrow" : "ButtonObjectDash";
        return {
            {"template", "templates/controls/" + kind},
            {"name", name},
            {"position", {position.x, position.y, position.z}},
            {"rotation", {tip, 90, 0}},
            {"components",
             {{{"type", type},
               {"movement", {{"object", "MovementManager"}, {"component", "MovementManager"}}}}}}};
    }
    // Placed by the bottom middle of its trigger, because the box is 2.2 tall and centred 1.1
    // above the position. With feet at (8.3, 2), it covers y 2 to 4.2 and so stands on a ledge
    // whose top is at 2.
    static json Gate(glm::vec2 feet) {
        return {{"name", "Gate"},
                {"layer", "Trigger"},
                {"position", {feet.x, feet.y, 0}},
                {"components",
                 {{{"type", "BoxCollider"},
                   {"isTrigger", true},
                   {"center", {0, 1.1, 0}},
                   {"size", {1.3, 2.2, 1}}},
                  {{"type", "Gate"},
                   {"level", {{"object", "LevelManager"}, {"component", "LevelManager"}}}}}}};
    }

    test::TempAssets assets;
    json project;
};

// Three levels, each with a different flaw, go through one run of the validate command. The checks
// then ask both that each flaw is reported under its own level and that the sound parts of the
// levels are not.
TEST(LevelFairnessTest, ValidateFailsOnAReflexWindowAControlOutOfViewAndATapOnNothing) {
    // In the first level the pit runs from x -3 to 3. The ledge spans x 6 to 10 with its top at y
    // 2, and the ceiling spans x 2 to 6 with its underside at 4.2, so it ends exactly where the
    // ledge begins. The walk is pressed at 1.45 s, a quarter of a second after the dash up.
    UnfairLevels levels;
    // A pit to dash over, then a ledge out of jumping reach under a low ceiling: after the
    // dash up, the walk onto the ledge must come before the fall takes the character past it.
    levels.Level(
        "Level1",
        {UnfairLevels::Block("GroundLeft", {-7.5f, -2.5f}, {9, 5}),
         UnfairLevels::Block("GroundRight", {7.5f, -2.5f}, {9, 5}),
         UnfairLevels::Block("Ledge", {8, 1}, {4, 2}),
         UnfairLevels::Block("Ceiling", {4, 4.7f}, {4, 1}),
         UnfairLevels::Block("WallRight", {10.5f, 4.5f}, {1, 9}), UnfairLevels::Gate({8.3f, 2}),
         UnfairLevels::Control("arrow", "ArrowRight", {-7.1f, -1.35f, -0.8f}, 180),
         UnfairLevels::Control("dash", "DashRight", {7.1f, -1.35f, -0.8f}, 180),
         UnfairLevels::Control("dash", "DashUp", {8.9f, -1.35f, -0.8f}, 90)},
        json::parse(R"([
                     {"time": 0.5, "action": "press", "target": "Geometry/DashRight"},
                     {"time": 0.6, "action": "release", "target": "Geometry/DashRight"},
                     {"time": 1.2, "action": "press", "target": "Geometry/DashUp"},
                     {"time": 1.3, "action": "release", "target": "Geometry/DashUp"},
                     {"time": 1.45, "action": "press", "target": "Geometry/ArrowRight"},
                     {"time": 3.5, "action": "release", "target": "Geometry/ArrowRight"}])"));
    // A walk to the gate, its arrow low enough to be cut by the bottom of the play area (the
    // view of a 21:9 screen, and of the reference screen below its top band) but still pressed
    // there at its centre.
    levels.Level("Level2",
                 {UnfairLevels::Block("Ground", {0, -2.5f}, {24, 5}), UnfairLevels::Gate({-4, 0}),
                  UnfairLevels::Control("arrow", "ArrowRight", {-7.1f, -1.75f, -0.8f}, 180)},
                 json::parse(R"([
                     {"time": 0.5, "action": "press", "target": "Geometry/ArrowRight"},
                     {"time": 3.0, "action": "release", "target": "Geometry/ArrowRight"}])"));

    // A fair walk whose solution also taps the sky: the level's count, and so its par, would
    // not be the solution's.
    levels.Level("Level3",
                 {UnfairLevels::Block("Ground", {0, -2.5f}, {24, 5}), UnfairLevels::Gate({-4, 0}),
                  UnfairLevels::Control("arrow", "ArrowRight", {-7.1f, -1.35f, -0.8f}, 180)},
                 json::parse(R"([
                     {"time": 0.2, "action": "press", "screen": [0.5, 0.6]},
                     {"time": 0.3, "action": "release", "screen": [0.5, 0.6]},
                     {"time": 0.5, "action": "press", "target": "Geometry/ArrowRight"},
                     {"time": 3.0, "action": "release", "target": "Geometry/ArrowRight"}])"));

    // The arguments are parsed as they would be from a shell, so the test covers the command's own
    // handling of the assets folder too.
    app::CommandLine commandLine;
    ASSERT_TRUE(app::ParseCommandLine({"validate", "--assets", levels.assets.Dir()}, commandLine));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int exitCode = app::Validate(commandLine);
    // Both captures end before the first expectation below, because a failure message printed
    // during a capture would be swallowed with the rest of the output.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 1);

    std::vector<std::string> lines;
    std::istringstream stream(errors);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    // Matches the beginning of a line only. The checks can thus name a level and a run without
    // fixing the reason that follows, and a shorter start such as "Level2 tap" covers every
    // shifted replay of that level.
    auto reported = [&](const std::string& start) {
        for (const std::string& line : lines)
            if (line.starts_with("quarterturn: " + start))
                return true;
        return false;
    };
    // Pressed at 1.75 s instead of 1.45 s, the walk comes too late for the ledge. The 0.1 s shifts
    // are not checked here, either way.
    EXPECT_TRUE(reported("Level1 tap 3 (Geometry/ArrowRight at 1.45 s) 0.3 s late: ")) << errors;
    // The dash up would then be pressed at 0.9 s, only 0.4 s after the dash across the pit.
    EXPECT_TRUE(reported("Level1 tap 2 (Geometry/DashUp at 1.20 s) 0.3 s early: ")) << errors;
    EXPECT_FALSE(reported("Level1 at ")) << "every shape shows its controls\n" << errors;
    for (const char* cut : {"Level2 at 21:9 (2520x1080)", "Level2 at 19.5:9 (2340x1080)"})
        EXPECT_TRUE(reported(std::string(cut) +
                             ": control Geometry/ArrowRight reaches past the bottom of the view"))
            << cut << "\n"
            << errors;
    for (const char* fine : {"Level2 at 4:3", "Level2 at 16:9", "Level2 at portrait", "Level2 tap"})
        EXPECT_FALSE(reported(fine)) << fine << "\n" << errors;
    // The colon directly after the name marks a message about the level as a whole, while a line
    // about one run has a space and the run's label there. This is how the level can be reported
    // here and still pass the next check. The press at (0.5, 0.6) hits no control, so the level
    // counts one tap where the solution has two.
    EXPECT_TRUE(reported("Level3: the level counted 1 of its solution's 2 taps")) << errors;
    EXPECT_FALSE(reported("Level3 ")) << "its replays reach the goal\n" << errors;
    // The closing line that speaks for every scene must be absent from the normal output once a
    // level has failed.
    EXPECT_EQ(out.find("validate: every scene"), std::string::npos) << out;
}

}  // namespace
