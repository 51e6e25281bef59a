/*
 * Runs a LevelLibrary on a temporary data folder. The first test takes one level through writing,
 * listing, copying, exporting, deleting and importing, and its order matters, since the exported
 * file is what gets imported after the level is deleted. The second feeds Import a table of broken
 * files and compares snapshots of the folder around each call. Import is given its scene check as
 * a callback, and LoaderCheck builds one on the engine's SceneLoader, so a scene is judged by
 * actually staging it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Project.h"
#include "engine/assets/SceneLoader.h"
#include "game/editor/LevelLibrary.h"
#include "game/support/GameTestEngine.h"
#include "support/TempAssets.h"

namespace {

namespace fs = std::filesystem;
using game::LevelLibrary;

const char* kScene =
    R"({"objects": [{"name": "Geometry", "children": [{"template": "templates/box", "name": "Box"}]}]})";
const char* kSolution = R"([{"time": 0.5, "action": "press", "target": "Geometry/Box"}])";

// A file that cannot be opened reads as empty text, without an exception.
std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under a folder with its bytes, to see that nothing changed.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    // With an error code the walk does not throw: a missing folder gives an empty map, and an
    // error on the way ends the loop.
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file())
            files[it->path().string()] = Read(it->path().string());
    return files;
}

// The returned check holds the engine by reference, so the engine must outlive it. The staged
// objects are local to the call and only the status is handed back.
LevelLibrary::SceneCheck LoaderCheck(test::GameTestEngine& engine) {
    return [&engine](const nlohmann::json& scene, const std::string& shownAs) {
        engine::SceneLoader loader(engine.World(), engine.Registry(), engine.Engine().Assets(),
                                   engine.Engine().GetProject());
        engine::StagedObjects staged;
        return loader.Stage(scene, shownAs, staged);
    };
}

TEST(LevelLibraryTest, LevelsAreListedCopiedSharedAndDeleted) {
    test::TempAssets data;
    LevelLibrary library(data.Dir());
    // Castle is written before Attic, so finding Attic first in the list shows that the order is
    // by name and not by time of writing.
    ASSERT_TRUE(library.Write("Castle", kScene,
                              LevelLibrary::SolutionText(nlohmann::json::parse(kSolution))));
    // An empty solution text means the level has none, and hasSolution is then false in the list.
    ASSERT_TRUE(library.Write("Attic", kScene, ""));
    std::vector<LevelLibrary::Entry> levels = library.List();
    ASSERT_EQ(levels.size(), 2u) << "solutions are no levels of their own";
    EXPECT_EQ(levels[0].name, "Attic");
    EXPECT_FALSE(levels[0].hasSolution);
    EXPECT_TRUE(levels[1].hasSolution);

    std::string copy;
    ASSERT_TRUE(library.Duplicate("Castle", copy));
    EXPECT_EQ(copy, "Castle copy");
    // The first copy has taken the name "Castle copy", so the next gets a number, starting at 2.
    ASSERT_TRUE(library.Duplicate("Castle", copy));
    EXPECT_EQ(copy, "Castle copy 2");
    nlohmann::json scene, solution;
    ASSERT_TRUE(library.Read("Castle copy", scene, solution));
    // The comparison is between parsed values, so the library is free to lay out the text of its
    // files differently.
    EXPECT_EQ(scene, nlohmann::json::parse(kScene));
    EXPECT_EQ(solution, nlohmann::json::parse(kSolution));

    std::string file;
    ASSERT_TRUE(library.Export("Castle", file));
    EXPECT_EQ(file, library.SharedFolder() + "/Castle.level.json");
    EXPECT_EQ(library.Importable(), std::vector<std::string>{file});

    // Deleting takes the solution along but leaves the exported file in the shared folder, which
    // the import below reads.
    ASSERT_TRUE(library.Delete("Castle"));
    EXPECT_FALSE(library.Has("Castle"));
    EXPECT_FALSE(fs::exists(library.SolutionPath("Castle")));

    test::GameTestEngine engine;
    std::string name;
    ASSERT_TRUE(library.Import(file, LoaderCheck(engine), name));
    EXPECT_EQ(name, "Castle") << "the name is free again";
    ASSERT_TRUE(library.Read("Castle", scene, solution));
    EXPECT_EQ(scene, nlohmann::json::parse(kScene));
    EXPECT_EQ(solution, nlohmann::json::parse(kSolution));
    // The same file again: the first import took "Castle", so this one has to become "Castle 2".
    ASSERT_TRUE(library.Import(file, LoaderCheck(engine), name));
    EXPECT_EQ(name, "Castle 2") << "an import never replaces a level";
}

TEST(LevelLibraryTest, ABadFileIsOneMessageAndChangesNothing) {
    test::TempAssets data;
    LevelLibrary library(data.Dir());
    ASSERT_TRUE(library.Write("Castle", kScene, ""));
    test::GameTestEngine engine;
    struct Case {
        // The name labels the case in failures, the text is the whole file, and the message is
        // only a part of what Import must say.
        const char* name;
        std::string text;
        const char* message;
    };
    // Supplies a valid format and version, so that a case gets past those checks and fails at the
    // field it is about.
    auto bundle = [](const std::string& middle) {
        return std::string(R"({"format": "quarterturn-level", "version": 1, )") + middle + "}";
    };
    const Case cases[] = {
        {"not JSON", "{\"format\": ", "malformed JSON"},
        {"not a level file", R"({"format": "photo"})", "/format: expected \"quarterturn-level\""},
        {"a later format", R"({"format": "quarterturn-level", "version": 9, "name": "A"})",
         "/version: expected a version from 1 to 1"},
        {"a bad name", bundle(R"("name": "../../etc", "scene": {"objects": []})"),
         "/name: a level's name holds only"},
        {"no scene", bundle(R"("name": "A")"), "/scene: the level's scene is missing"},
        {"a scene that does not load",
         bundle(
             R"("name": "A", "scene": {"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})"),
         "(its scene) /objects/0/components/0/type: unknown component type"},
        {"a solution that is no input file",
         bundle(R"("name": "A", "scene": {"objects": []}, "solution": [{"time": "soon"}])"),
         "(its solution) /0/time"},
    };
    for (const Case& c : cases) {
        data.Write("shared/bad.level.json", c.text);
        const std::string file = library.SharedFolder() + "/bad.level.json";
        // Taken after the bad file is written, so that file is in both snapshots if the shared
        // folder lies inside the library's folder, and only what Import does can make a
        // difference.
        std::map<std::string, std::string> before = Snapshot(library.Folder());
        std::string name;
        engine::Status status = library.Import(file, LoaderCheck(engine), name);
        ASSERT_FALSE(status) << c.name;
        // The message has to name the file as well as the place in it, since the user sees nothing
        // else about the failure.
        EXPECT_NE(status.Message().find(file), std::string::npos)
            << c.name << ": " << status.Message();
        EXPECT_NE(status.Message().find(c.message), std::string::npos)
            << c.name << ": " << status.Message();
        EXPECT_EQ(status.Message().find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(Snapshot(library.Folder()), before) << c.name;
    }
    // A folder where a file should be is refused the same way, never waited on.
    fs::create_directories(library.SharedFolder() + "/odd.level.json");
    std::string name;
    EXPECT_FALSE(
        library.Import(library.SharedFolder() + "/odd.level.json", LoaderCheck(engine), name));
}

}  // namespace
