/*
 * Checks the command line from its text to its effect: parsing alone, with the exact message for
 * each bad form, then whole headless runs started from parsed arguments. The runs use a temporary
 * assets folder with a small project, and are judged by exit code, by the error output and by the
 * state dump they write. Each run needs data/globals.json in that folder, so the tests copy in the
 * one from the test assets.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "support/FileText.h"
#include "support/TempAssets.h"

namespace {

// The arguments as given after the program's name, and the whole message expected for them.
struct BadArguments {
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLineTest, BadFlagsGiveOneMessageNamingTheFlag) {
    const BadArguments cases[] = {
        {{"run", "--headless"}, "run: --scene NAME|FILE is required"},
        {{"run", "--scene", "A", "--frames", "ten"},
         "--frames: expected a whole number of frames, got \"ten\""},
        {{"run", "--scene", "A", "--frames", "2", "--seconds", "1"},
         "run: give --frames or --seconds, not both"},
        {{"--window", "wide"}, "--window: expected a size like 1170x540, got \"wide\""},
        {{"--profile", "0"}, "--profile: expected a profile number 1..99, got \"0\""},
        {{"--ads", "maybe"},
         "--ads: unknown value 'maybe' (expected fill, fail-load, fail-open or off)"},
        {{"--level"}, "--level: needs a value"},
        {{"--colour", "red"}, "unknown flag --colour"},
        {{"stray"}, "unexpected argument \"stray\""},
    };
    for (const BadArguments& c : cases) {
        // A new object for each case, so values parsed before one error cannot reach the next
        // case.
        app::CommandLine commandLine;
        EXPECT_EQ(app::ParseCommandLine(c.args, commandLine).Message(), c.message);
    }
    app::CommandLine good;
    // ASSERT, because the fields read below mean nothing after a failed parse.
    ASSERT_TRUE(app::ParseCommandLine(
        {"run", "--headless", "--scene", "Level1", "--seconds", "2.5", "--size", "640x360"}, good));
    EXPECT_EQ(good.mode, app::CommandLine::Mode::Run);
    EXPECT_EQ(*good.seconds, 2.5);
    // The width is the part of 640x360 before the x.
    EXPECT_EQ(good.screenshotWidth, 640);
}

TEST(CommandLineTest, HeadlessRunsExitWithTwoOnBadScenesAndRepeatExactly) {
    test::TempAssets assets;
    // The list names Drift alone, so "Missing" is neither in the list nor a file, while
    // Broken.json below is reached by its path.
    assets.Write("project.json", R"({"scenes": ["Drift"]})");
    assets.Write("scenes/Drift.json", R"({"objects": [{"name": "A", "position": [0.1, 0.2, 0.3],
        "rotation": [10, 20, 30], "children": [{"name": "B", "position": [1, 0, 0]}]}]})");
    assets.Write("scenes/Broken.json", R"({"objects": [{"name": 7}]})");
    assets.Write("data/globals.json",
                 test::FileText(std::string(QT_TEST_ASSETS_DIR) + "/data/globals.json"));
    // Both the dump and the saves go into the temporary folder. Thirty frames give any difference
    // between two runs time to show in the dump.
    auto run = [&](const std::string& scene, const std::string& dump) {
        app::CommandLine commandLine;
        EXPECT_TRUE(app::ParseCommandLine(
            {"run", "--headless", "--assets", assets.Dir(), "--data-dir", assets.Dir() + "/saves",
             "--scene", scene, "--frames", "30", "--dump-state", dump},
            commandLine));
        return app::RunScene(commandLine);
    };
    std::string first = assets.Dir() + "/first.json", second = assets.Dir() + "/second.json";
    ASSERT_EQ(run("Drift", first), 0);
    ASSERT_EQ(run("Drift", second), 0);
    // Compares the dumps as text, so a change in number formatting or in the order of objects
    // fails as well as a changed value.
    EXPECT_EQ(test::FileText(first), test::FileText(second));
    // Two empty dumps would also be equal; finding the child under its parent shows that the scene
    // was really written out.
    EXPECT_NE(test::FileText(first).find("\"path\":\"A/B\""), std::string::npos);
    // One capture spans both failing runs, so the expected text holds their messages in the order
    // of the runs.
    testing::internal::CaptureStderr();
    EXPECT_EQ(run("Missing", first), 2);
    EXPECT_EQ(run(assets.Dir() + "/scenes/Broken.json", first), 2);
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "quarterturn: no scene \"Missing\" in the build list of assets/project.json and no such "
        "file\n"
        "quarterturn: assets/scenes/Broken.json /objects/0/name: expected a name, got 7\n");
}

// --size is the screen of every headless run, not only of its screenshot: the camera fits its
// view to it from the first frame.
TEST(CommandLineTest, SizeSetsTheScreenOfAHeadlessRunWithoutAScreenshot) {
    struct Case {
        std::vector<std::string> size;
        double fieldOfView;
    };
    // The expected angles keep the width of the view constant. At 2340:1080 the vertical angle is
    // 30 degrees, and half of it has the tangent 0.2679. At 2048x1536 the ratio falls from 2.167
    // to 1.333, so the tangent grows to 0.2679 * 2.167 / 1.333 = 0.4354, which is half of 47.06
    // degrees. The upright 1080x2340 gives 1.2579 in the same way, half of 103.03.
    const Case cases[] = {
        {{}, 30.0}, {{"--size", "2048x1536"}, 47.06}, {{"--size", "1080x2340"}, 103.03}};
    test::TempAssets assets;
    assets.Write("project.json", R"({"scenes": ["View"]})");
    assets.Write("scenes/View.json", R"({"objects": [{"name": "Camera", "tag": "MainCamera",
        "components": [{"type": "Camera"}, {"type": "HorizontalFOVFitter"}]}]})");
    assets.Write("data/globals.json",
                 test::FileText(std::string(QT_TEST_ASSETS_DIR) + "/data/globals.json"));
    for (const Case& c : cases) {
        std::vector<std::string> args = {"run",        "--headless",   "--assets",
                                         assets.Dir(), "--data-dir",   assets.Dir() + "/saves",
                                         "--scene",    "View",         "--frames",
                                         "2",          "--dump-state", assets.Dir() + "/dump.json"};
        // The first case adds nothing here and so tests the default size.
        args.insert(args.end(), c.size.begin(), c.size.end());
        app::CommandLine commandLine;
        ASSERT_TRUE(app::ParseCommandLine(args, commandLine));
        ASSERT_EQ(app::RunScene(commandLine), 0);
        nlohmann::json dump = nlohmann::json::parse(test::FileText(assets.Dir() + "/dump.json"));
        // Stays 0 when the dump holds no camera, which then fails the comparison below.
        double fieldOfView = 0.0;
        for (const nlohmann::json& object : dump["objects"])
            for (const nlohmann::json& component : object["components"])
                if (component["type"] == "Camera")
                    fieldOfView = component["fieldOfView"].get<double>();
        // The expected angles have two decimals, so half of the last one is allowed.
        EXPECT_NEAR(fieldOfView, c.fieldOfView, 0.005) << (c.size.empty() ? "default" : c.size[1]);
    }
}

}  // namespace
