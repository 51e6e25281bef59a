// A headless run as its own process, whose engine ends with it and leaves its assets to the exit,
// leaves exactly what the same run leaves inside a test, whose engine frees everything: the
// profile and its backup, the analytics queue, the log line by line, the state dump.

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

int RunGame(const std::vector<std::string>& arguments) {
    std::string command = QT_GAME_BINARY;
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

}  // namespace
