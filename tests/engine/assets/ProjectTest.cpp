/*
 * Feeds project settings as text to Project::LoadText and compares its answer, which is empty on
 * success and otherwise one message with the file, the JSON path of the bad value and what was
 * expected there. Refused text must leave the defaults in place, and the name of the build list
 * shows whether a file was taken.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Project.h"

namespace {

struct BadProject {
    const char* text;
    const char* message;
};

TEST(ProjectTest, BadSettingsAreRefusedWithTheFileAndThePlace) {
    // Paths count from 0, so the second number of gravity is /gravity/1. A float ends near 3.4e38:
    // -1e39 and 2e40 fit a double but are refused here.
    const BadProject cases[] = {
        {R"({"scenes": ["Boot"], "sceens": ["Level1"]})",
         "assets/project.json /sceens: unknown field (one of scenes, layers, ignoreCollisions, "
         "gravity, referenceScreen)"},
        {R"({"scenes": ["Boot", ""]})",
         R"(assets/project.json /scenes/1: expected a scene name, got "")"},
        {R"({"scenes": "Boot"})",
         R"(assets/project.json /scenes: expected a list of scene names, got "Boot")"},
        {R"({"gravity": [0, -1e39, 0]})",
         "assets/project.json /gravity/1: expected a number within the range of a float, got "
         "-1e+39"},
        {R"({"referenceScreen": [2340, 0]})",
         "assets/project.json /referenceScreen/1: expected a number above 0, got 0"},
        {R"({"referenceScreen": [2e40, 1080]})",
         "assets/project.json /referenceScreen/0: expected a number within the range of a float, "
         "got 2e+40"},
        {R"({"layers": ["Default", 8]})",
         "assets/project.json /layers/1: expected a layer name, got 8"},
        {R"({"ignoreCollisions": [["Default", "Ghost"]]})",
         R"(assets/project.json /ignoreCollisions/0/1: unknown layer "Ghost")"},
    };
    for (const BadProject& c : cases) {
        SCOPED_TRACE(c.text);
        // A new project for each row, so nothing kept from an earlier row can hide a failure.
        engine::Project project;
        EXPECT_EQ(project.LoadText(c.text, "assets/project.json"), c.message);
        EXPECT_TRUE(project.Scenes().empty()) << "a refused file leaves the defaults";
        EXPECT_EQ(project.BuildListName(), "the build list (no project.json was read)");
    }
    engine::Project good;
    ASSERT_EQ(
        good.LoadText(R"({"scenes": ["Boot"], "gravity": [0, -9.81, 0]})", "assets/project.json"),
        "");
    EXPECT_EQ(good.BuildListName(), "the build list of assets/project.json");
}

}  // namespace
