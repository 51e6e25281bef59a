// A headless run as its own process, whose engine ends with it and leaves its assets to the exit,
// leaves exactly what the same run leaves inside a test, whose engine frees everything: the
// profile and its backup, the analytics queue, the log line by line, the state dump; and one
// without a data folder leaves nothing at all.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "support/FileText.h"
#include "support/TempAssets.h"

namespace {

namespace fs = std::filesystem;

// Every file a run left in `folder`, by name. The analytics events carry the wall clock's time,
// which two runs never share.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    const std::regex wallClock(R"("time":\d+)");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] =
            std::regex_replace(test::FileText(entry.path()), wallClock, R"("time":T)");
    return files;
}

std::vector<std::string> RunArguments(const fs::path& folder) {
    return {"run",
            "--headless",
            "--scene",
            "Level1",
            "--input",
            std::string(QT_TEST_ASSETS_DIR) + "/solutions/Level1.json",
            "--seconds",
            "6",
            "--data-dir",
            (folder / "data").string(),
            "--log",
            (folder / "run.log").string(),
            "--log-frames",
            "--dump-state",
            (folder / "state.json").string()};
}

int RunGame(const std::vector<std::string>& arguments, const std::string& environment = {}) {
    std::string command = environment + " " + QT_GAME_BINARY;
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProcessEndTest, ARunAsItsOwnProcessLeavesWhatTheSameRunLeavesInside) {
    test::TempAssets scratch;
    const fs::path inside = fs::path(scratch.Dir()) / "inside";
    const fs::path process = fs::path(scratch.Dir()) / "process";
    fs::create_directories(inside);
    fs::create_directories(process);
    // Twice on the same save: the second run's save keeps the first as the backup.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        app::CommandLine commandLine;
        ASSERT_TRUE(app::ParseCommandLine(RunArguments(inside), commandLine));
        ASSERT_EQ(app::RunScene(commandLine), 0);
        ASSERT_EQ(RunGame(RunArguments(process)), 0);
    }
    const std::map<std::string, std::string> saved = FilesIn(inside / "data");
    ASSERT_TRUE(saved.contains("profile-1.json"));
    ASSERT_TRUE(saved.contains("profile-1.json.bak"));
    ASSERT_NE(saved.at("analytics-events.jsonl").find("levelCompleted"), std::string::npos);
    EXPECT_EQ(FilesIn(process / "data"), saved);
    const std::string log = test::FileText(inside / "run.log");
    EXPECT_NE(log.find("CustomData: levelNumber = 1"), std::string::npos) << "the goal is logged";
    EXPECT_EQ(test::FileText(process / "run.log"), log);
    EXPECT_EQ(test::FileText(process / "state.json"), test::FileText(inside / "state.json"));
}

// Without --data-dir a run plays on a folder of its own under the system's temporary folder,
// never the player's, and takes it away at its exit: with nothing written (one frame) and with
// a profile saved and an event queued (a level played to its goal).
TEST(ProcessEndTest, ARunWithoutADataFolderLeavesNothingInTheTemporaryFolder) {
    test::TempAssets scratch;
    const fs::path temporary = fs::path(scratch.Dir()) / "tmp";
    const fs::path home = fs::path(scratch.Dir()) / "home";
    fs::create_directories(temporary);
    fs::create_directories(home);
    const std::string environment = "TMPDIR='" + temporary.string() + "' HOME='" + home.string() +
                                    "' XDG_DATA_HOME='" + home.string() + "'";
    const std::string log = (fs::path(scratch.Dir()) / "run.log").string();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"one frame", {"run", "--headless", "--scene", "Level1", "--frames", "1"}},
        {"to the goal",
         {"run", "--headless", "--scene", "Level1", "--input",
          std::string(QT_TEST_ASSETS_DIR) + "/solutions/Level1.json", "--seconds", "6", "--log",
          log}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(RunGame(c.arguments, environment), 0);
        EXPECT_TRUE(fs::is_empty(temporary));
        EXPECT_TRUE(fs::is_empty(home)) << "the player's own folder is never touched";
    }
    // The run to the goal did reach it, saving and queueing its event: it is its folder that went.
    EXPECT_NE(test::FileText(log).find("CustomData: levelNumber = 1"), std::string::npos);
}

}  // namespace
