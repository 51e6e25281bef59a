/*
 * Feeds stored input files to the four readers that take files from outside the program and
 * compares each answer with the text kept beside the file. Every reader is wrapped in a function
 * of the same shape, so one loop can serve them all, and the folder name picks the wrapper. The
 * wrappers replace paths in the messages with placeholders such as {file}, because the expected
 * text must hold on every machine and in every temporary folder. A crash or a hang is caught
 * simply because the reader runs inside the test.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Registration.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "support/FileText.h"
#include "support/TempAssets.h"
#include "toolkit/save/SaveProfiles.h"

namespace {

namespace fs = std::filesystem;

// Replaces every occurrence in place. The search goes on after the inserted text, so a replacement
// that contains the searched text ends too: "x" to "xx" turns "axbx" into "axxbxx". The searched
// text must not be empty, since an empty one is found again at every step.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// What one reader answers to one file: the one line it reports, or "loads".
using Reader = std::function<std::string(const fs::path& file)>;

// A refused scene answers with its status message. An accepted one is also run, because a bad
// value can pass the loader and do harm only once components update.
std::string ThroughSceneLoader(const fs::path& file) {
    // The folder and the log capture are declared before the engine and so are destroyed after it,
    // which keeps both usable while the engine shuts down.
    test::TempAssets saves;
    engine::LogCapture log;
    engine::Engine engine(engine::EngineOptions{QT_TEST_ASSETS_DIR, true});
    app::CommandLine commandLine;
    commandLine.dataDir = saves.Dir();
    EXPECT_TRUE(app::InstallGameLayers(engine, commandLine, true));
    engine::Status status =
        engine.Scenes().LoadSceneText(test::FileText(file), file.stem().string());
    if (!status) {
        std::string message = status.Message();
        Replace(message, file.stem().string() + ".json", "{file}");
        Replace(message, QT_TEST_ASSETS_DIR, "{assets}");
        return message;
    }
    // Loading the text leaves the scene pending, and it has to be applied before the frames are
    // run.
    engine.Scenes().ApplyPendingLoad();
    engine.RunHeadlessFrames(30);
    return "loads";
}

// The profile reader reports through the log and not through a return value, so the answer is the
// one error line captured. The file under test takes the place of profile 1, with a good backup
// next to it.
std::string ThroughProfileReader(const fs::path& file) {
    test::TempAssets saves;
    engine::LogCapture log;
    engine::Engine engine(engine::EngineOptions{QT_TEST_ASSETS_DIR, true});
    app::CommandLine commandLine;
    commandLine.dataDir = saves.Dir();
    EXPECT_TRUE(app::InstallGameLayers(engine, commandLine, true));
    toolkit::SaveProfiles& profiles = toolkit::SaveProfiles::Require();
    // This needs the installed layers, which supply the path, and a profile 1 that does not exist
    // yet, since copy_file fails on an existing target.
    fs::copy_file(file, profiles.ProfilePath(1));
    // The stream is a temporary, so it is closed at the end of this statement and the backup is
    // complete before Load looks for it.
    std::ofstream(profiles.BackupPath(1))
        << R"({"format": 1, "profile": 1, "globals": {"LevelNumber": 3}})";
    profiles.Load(1, std::function<void()>());
    engine.RunHeadlessFrame();
    EXPECT_TRUE(profiles.Save()) << "and the next save goes through";
    // Read after the save, so an error from saving counts against the single line allowed as well.
    std::vector<std::string> errors = log.ErrorLines();
    if (errors.empty())
        return "loads";
    EXPECT_EQ(errors.size(), 1u);
    std::string message = errors.front();
    // The backup path is replaced first: if it contained the profile path, the other order would
    // break it apart.
    Replace(message, profiles.BackupPath(1), "{backup}");
    Replace(message, profiles.ProfilePath(1), "{profile}");
    return message;
}

std::string ThroughInputReader(const fs::path& file) {
    engine::InputScript script;
    engine::Status status = engine::InputScript::LoadFile(file.string(), script);
    std::string message = status ? "loads" : status.Message();
    Replace(message, file.string(), "{file}");
    return message;
}

// This reader returns its message directly, and an empty one means success.
std::string ThroughProjectReader(const fs::path& file) {
    engine::Project project;
    std::string message = project.LoadFile(file.string());
    Replace(message, file.string(), "{file}");
    return message.empty() ? "loads" : message;
}

// Every reproducer of a fault that fuzzing found (fuzz/regressions/READER/NAME.json), read again
// by its reader, gives the one line written beside it (NAME.expected) and nothing worse.
TEST(FuzzRegressionsTest, EveryReproducerGivesItsOneLine) {
    const std::map<std::string, Reader> readers = {{"scene", ThroughSceneLoader},
                                                   {"profile", ThroughProfileReader},
                                                   {"input", ThroughInputReader},
                                                   {"project", ThroughProjectReader}};
    const fs::path regressions = fs::path(QT_TEST_ASSETS_DIR).parent_path() / "fuzz/regressions";
    int checked = 0;
    for (const auto& [name, reader] : readers) {
        std::vector<fs::path> files;
        // The iterator throws if the folder is missing, so each reader named above needs one. It
        // also gives files in no fixed order, hence the sort below.
        for (const auto& entry : fs::directory_iterator(regressions / name))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            SCOPED_TRACE(file.string());
            std::string expected = test::FileText(fs::path(file).replace_extension(".expected"));
            ASSERT_FALSE(expected.empty()) << "each reproducer says what it must give";
            // Drops the newlines at the end of the expected text: "loads\n" has its last other
            // character at index 4, so everything from index 5 goes.
            expected.erase(expected.find_last_not_of('\n') + 1);
            EXPECT_EQ(reader(file), expected);
            ++checked;
        }
    }
    // Without this count, folders that hold no reproducers would let the test pass without
    // checking anything.
    EXPECT_GT(checked, 0) << "the reproducers were not found under " << regressions;
}

}  // namespace
