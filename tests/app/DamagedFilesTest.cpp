/*
 * Runs the program's own entry points on damaged definitions, unreadable paths and a missing data
 * folder, and checks that each failure ends in a fixed exit code and exactly one line of error
 * output. Quarterturn parses the arguments and calls RunScene or Validate inside the test process,
 * which is why the error output can be captured around it. The tests also check that the player's
 * saved profile is left as it was.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/Validate.h"
#include "support/FileText.h"
#include "support/TempAssets.h"

namespace {

// Returns the exit code of the mode that was asked for. A parse error is recorded as a test
// failure but does not stop the call, so callers should pass only arguments that parse.
int Quarterturn(std::vector<std::string> args) {
    app::CommandLine commandLine;
    engine::Status parsed = app::ParseCommandLine(args, commandLine);
    EXPECT_TRUE(parsed) << parsed.Message();
    if (commandLine.mode == app::CommandLine::Mode::Validate)
        return app::Validate(commandLine);
    return app::RunScene(commandLine);
}

// A damaged definitions file and the message expected for it, without the "quarterturn: " that the
// program puts in front.
struct DamagedDefinitions {
    const char* what;
    std::string globals;
    std::string message;
};

// The game's definitions hold which values a profile keeps: a game that runs without them would
// save a profile without the player's progress at the first goal.
TEST(DamagedFilesTest, DamagedDefinitionsRefuseToStartAndFailValidation) {
    const std::string good = R"({"type": "GlobalVariableDefinitions", "variables": [
        {"name": "LevelNumber", "kind": "number", "saved": true, "value": 0},
        {"name": "CharacterName", "kind": "text", "saved": true, "value": "James"}]}
)";
    std::string wrongKind = good;
    // The 16 characters are the whole of "kind": "number" with its quotes, colon and space. The
    // first match lies in the first variable, hence /variables/0/kind in the message.
    wrongKind.replace(wrongKind.find("\"kind\": \"number\""), 16, "\"kind\": 99");
    // The last three bytes of the good text are the closing bracket, the closing brace and the
    // newline. Without them the third line ends after its 82nd character, so the parser reports
    // column 83 and still expects the bracket.
    const DamagedDefinitions cases[] = {
        {"three bytes short", good.substr(0, good.size() - 3),
         "assets/data/globals.json: malformed JSON at line 3, column 83: syntax error while "
         "parsing array - unexpected end of input; expected ']'"},
        {"a kind that is a number", wrongKind,
         "assets/data/globals.json /variables/0/kind: expected number, text, bool, object or "
         "vector, got 99"},
    };
    for (const DamagedDefinitions& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempAssets assets;
        assets.Write("project.json", R"({"scenes": ["Level1"]})");
        assets.Write("scenes/Level1.json", R"({"objects": []})");
        assets.Write("data/globals.json", c.globals);
        // Holds progress that differs from the defaults, 4 against 0 and Dog against James, so a
        // profile rewritten from defaults would show.
        const std::string profile = R"({"format": 1, "profile": 1, "globals": )"
                                    R"({"LevelNumber": 4, "CharacterName": "Dog"}})";
        assets.Write("saves/profile-1.json", profile);
        const std::string saves = assets.Dir() + "/saves";

        testing::internal::CaptureStderr();
        EXPECT_EQ(Quarterturn({"run", "--headless", "--assets", assets.Dir(), "--data-dir", saves,
                               "--scene", "Level1", "--frames", "5"}),
                  2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "quarterturn: " + c.message + "\n");
        // A second capture, so each mode is held to its own single line. The text is the same for
        // both; only the exit code differs, 2 for a run and 1 for validation.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Quarterturn({"validate", "--assets", assets.Dir()}), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "quarterturn: " + c.message + "\n");
        // Compared byte for byte after both calls: neither may rewrite the profile.
        EXPECT_EQ(test::FileText(saves + "/profile-1.json"), profile);
    }
}

TEST(DamagedFilesTest, HeadlessRunsWithoutADataFolderNeverTouchThePlayersSave) {
    test::TempAssets home;
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards the pointer
    // is only tested for null, to tell an unset variable from an empty one.
    std::string xdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", home.Dir().c_str(), 1);
    const std::string log = home.Dir() + "/run.log";
    EXPECT_EQ(Quarterturn({"run", "--headless", "--scene", "Level1", "--input",
                           std::string(QT_TEST_ASSETS_DIR) + "/solutions/Level1.json", "--seconds",
                           "6", "--log", log}),
              0);
    // The environment belongs to the whole process, so it is put back for later tests. The check
    // above is an EXPECT so that a failure still gets here.
    if (savedXdg) {
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    // Shows that the run did reach a save; without one, the missing folder checked next would
    // prove nothing.
    EXPECT_NE(test::FileText(log).find("CustomData: levelNumber = 1"), std::string::npos)
        << "the goal saved a profile somewhere";
    EXPECT_FALSE(std::filesystem::exists(home.Dir() + "/quarterturn"));
}

struct BadArgument {
    const char* what;
    std::vector<std::string> args;
    std::string message;
};

TEST(DamagedFilesTest, PathsThatCannotBeReadAreOneLineNeverACrashOrAWait) {
    test::TempAssets files;
    const std::string dir = files.Dir();
    // One character more than the 255 bytes that common file systems allow for a name.
    const std::string longName(256, 'n');
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // program that opened it without looking first would hang the test.
    ASSERT_EQ(::mkfifo((dir + "/pipe.json").c_str(), 0644), 0);
    // A double ends near 1.8e308, so 1e400 does not fit. The number starts at the 11th character
    // of the line, the column named in the message.
    files.Write("huge.json", "[{\"time\": 1e400, \"action\": \"press\", \"target\": \"A\"}]");
    const std::vector<std::string> level1 = {"run",          "--headless", "--data-dir",
                                             dir + "/saves", "--frames",   "2"};
    // Works on a copy of the shared arguments, so one case's flags do not carry over into another.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = level1;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const BadArgument cases[] = {
        {"a scene name longer than a file name may be", with({"--scene", longName}),
         "no scene \"" + longName + "\" in the build list of assets/project.json, and " + longName +
             ": File name too long"},
        {"a scene that is a folder", with({"--scene", dir}),
         "no scene \"" + dir + "\" in the build list of assets/project.json, and " + dir +
             ": is a folder, not a file"},
        {"an assets folder name too long",
         with({"--scene", "Level1", "--assets", dir + "/" + longName}),
         "no assets folder at " + dir + "/" + longName + ": File name too long"},
        {"an input file that is a pipe", with({"--scene", "Level1", "--input", dir + "/pipe.json"}),
         dir + "/pipe.json: is not a regular file (a pipe, a device or a socket)"},
        {"an input number past the double range",
         with({"--scene", "Level1", "--input", dir + "/huge.json"}),
         dir + "/huge.json: malformed JSON at line 1, column 11: a number beyond the range of a "
               "double ('1e400')"},
    };
    for (const BadArgument& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        // These paths all parse as arguments; the failure comes from the run itself, with the same
        // exit code as a bad scene.
        EXPECT_EQ(Quarterturn(c.args), 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "quarterturn: " + c.message + "\n");
    }
}

}  // namespace
