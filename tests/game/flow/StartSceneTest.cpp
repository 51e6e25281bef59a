/*
 * Boots the game from generated scenes and saved profiles and follows the start scene to the level
 * it opens. The start scene loads the profile, picks the character template whose name was saved,
 * puts it in the global "Player", and then asks the catalogue for the level after the saved one.
 * An unknown name falls back to James, and a boot that cannot go on ends in the level select with
 * one error. A character file that cannot be used is found earlier, while the scene is loading, so
 * none of those steps run.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/runtime/SceneManager.h"
#include "game/flow/FlowFixture.h"
#include "support/TempAssets.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

const std::vector<std::string> kAllCharacters = {"James", "Grandpa", "Grandma", "Dog"};

// A copy of the game's assets whose catalogue is `catalogue`, with empty stand-ins for the
// level select and levels 1 to 3.
struct BootAssets {
    // The four scenes exist whatever the catalogue says, so a test can name a level in the
    // catalogue that has no scene, such as 7.
    explicit BootAssets(const std::vector<int>& catalogue) {
        assets.SetBuildList({"Boot", "LevelSelect", "Level1", "Level2", "Level3"});
        assets.SetCatalogue(catalogue);
        for (const char* scene : {"LevelSelect", "Level1", "Level2", "Level3"})
            assets.WriteScene(scene, test::level::Scene({}));
    }
    test::FlowAssets assets;
};

// The characters are written as template paths in the order given; that order supplies the index
// seen in load errors, such as characters/1 for the second one.
std::string BootScene(const std::vector<std::string>& characters) {
    nlohmann::json templates = nlohmann::json::array();
    for (const std::string& name : characters)
        templates.push_back("templates/characters/" + name);
    return test::level::Scene({{{"name", "StartScene"},
                                {"components",
                                 {{{"type", "StartScene"},
                                   {"scenesData", "data/scenes"},
                                   {"characters", templates}}}}}})
        .dump();
}

// The name of the model template held by the global "Player", or "" when it holds none.
std::string ChosenModel() {
    // Each step may come up empty: no such global, a value that is not an object, or an object
    // without a template. All of them count as no model chosen.
    auto value = toolkit::GlobalVariables::Require().Get("Player");
    auto object = value ? value->AsObject() : std::nullopt;
    if (!object || !object->templateRef)
        return "";
    return object->templateRef->root.value("name", "");
}

// Has to be called before the engine's boot, which reads this file as profile 1.
void SaveProfile(const test::TempAssets& data, const nlohmann::json& globals) {
    data.Write("profile-1.json",
               nlohmann::json{{"format", 1}, {"profile", 1}, {"globals", globals}}.dump());
}

TEST(StartSceneTest, BootDressesTheSavedCharacterAndOpensTheLevelAfterTheSavedOne) {
    struct Case {
        const char* what;
        nlohmann::json saved;  // null: a fresh profile
        std::string model;
        std::optional<std::string> invalidName;
        int current, next;
    };
    // The catalogue is 1, 2, 3. A saved 3 is the last level and wraps to 1, and 0 is not listed
    // and so also leads to 1. Saved fractions are rounded to the nearest whole number and ties go
    // to the even one: 2.5 and 1.5 both become 2, which leads to 3, while 0.5 becomes 0.
    const Case cases[] = {
        {"fresh profile", nullptr, "James", std::nullopt, 0, 1},
        {"saved character",
         {{"CharacterName", "Dog"}, {"LevelNumber", 1}},
         "Dog",
         std::nullopt,
         1,
         2},
        {"unknown character", {{"CharacterName", "Bob"}, {"LevelNumber", 2}}, "James", "Bob", 2, 3},
        {"after the last level", {{"LevelNumber", 3}}, "James", std::nullopt, 3, 1},
        {"half rounds to even (down)", {{"LevelNumber", 2.5}}, "James", std::nullopt, 2, 3},
        {"half rounds to even (up)", {{"LevelNumber", 1.5}}, "James", std::nullopt, 2, 3},
        {"not a level number", {{"LevelNumber", 0.5}}, "James", std::nullopt, 0, 1},
    };
    BootAssets boot({1, 2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempAssets data;
        if (!c.saved.is_null())
            SaveProfile(data, c.saved);
        // The profile directory is new for each case while the assets are shared, because nothing
        // here changes them.
        test::FlowEngine engine(data.Dir(), boot.assets.Dir());
        // Set to something other than 60 first, so that the check after loading proves that the
        // boot scene sets the rate itself.
        engine::Time::SetTargetFrameRate(30);
        ASSERT_TRUE(engine.LoadScene(BootScene(kAllCharacters), "Boot"));
        EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
        const std::string level = "Level" + std::to_string(c.next);
        ASSERT_TRUE(engine.RunUntil(
            [&] { return engine.Engine().Scenes().ActiveSceneName() == level; }, 10));

        // The whole log is compared in order, so any extra line, an error included, fails the
        // case. The name is settled before the level, which puts the "Invalid Name" line ahead of
        // the catalogue's listing.
        std::vector<std::string> expected = {"StartScene : Start()", "profile = 1",
                                             "StartScene : OnComplete()"};
        if (c.invalidName)
            expected.push_back("Invalid Name : " + *c.invalidName);
        for (const char* line : {"ShowLevelNumbers", "1", "2", "3"})
            expected.push_back(line);
        expected.push_back("levelNumber = " + std::to_string(c.current));
        expected.push_back("nextLevelNumber = " + std::to_string(c.next));
        expected.push_back("LoadLevel : " + std::to_string(c.next));
        EXPECT_EQ(engine.Log().AllLines(), expected);
        EXPECT_EQ(ChosenModel(), c.model);
        // Every character's file was checked as the boot scene loaded; only the chosen one is
        // built.
        for (const std::string& name : kAllCharacters)
            EXPECT_EQ(engine.Engine().Assets().TemplateBuilt("templates/characters/" + name),
                      name == c.model)
                << name;
    }
}

TEST(StartSceneTest, ACharacterFileThatCannotBeUsedFailsTheBootSceneNamingTheFileAndPlace) {
    struct Case {
        const char* what;
        const char* file;  // written over templates/characters/Grandma.json; null: left alone
        std::vector<std::string> characters;
        std::string error;
    };
    // The number after characters/ is the position in the list: Nobody is second, so 1, and
    // Grandma is third, so 2. In the malformed file, column 32 of the second line is the closing
    // quote of "x", the last character of the token that was not expected.
    const Case cases[] = {
        {"no such file",
         nullptr,
         {"James", "Nobody"},
         "/objects/0/components/0/characters/1: no template \"templates/characters/Nobody\" "
         "(assets/templates/characters/Nobody.json)"},
        {"malformed", "{\"name\": \"Grandma\",\n \"children\": [{\"name\": \"Hat\" \"x\"}]}",
         kAllCharacters,
         "/objects/0/components/0/characters/2: assets/templates/characters/Grandma.json: "
         "malformed JSON at line 2, column 32: syntax error while parsing object - unexpected "
         "string literal; expected '}'"},
        {"a data asset", R"({"type": "ScenesData"})", kAllCharacters,
         "/objects/0/components/0/characters/2: \"templates/characters/Grandma\" is a data asset "
         "(assets/templates/characters/Grandma.json), not a template"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, because a Grandma file overwritten in one would still be
        // damaged in the next.
        BootAssets boot({1});
        if (c.file)
            boot.assets.Write("templates/characters/Grandma.json", c.file);
        test::TempAssets data;
        test::FlowEngine engine(data.Dir(), boot.assets.Dir());
        // The failure comes back as the status of the load itself, with the scene's file name in
        // front of the place and the reason.
        engine::Status status = engine.LoadScene(BootScene(c.characters), "Boot");
        ASSERT_FALSE(status);
        EXPECT_EQ(status.Message(), "Boot.json " + c.error);
        EXPECT_EQ(engine.Log().AllLines(), std::vector<std::string>{}) << "the boot never began";
    }
}

TEST(StartSceneTest, ACharacterWhoseNameIsNotATextIsKnownByNoNameAndTheBootGoesOn) {
    BootAssets boot({1});
    // Valid JSON and a usable template, only with a number where the name should be. Loading
    // therefore succeeds, but the saved name Grandma matches nothing and the boot falls back to
    // James.
    boot.assets.Write("templates/characters/Grandma.json", R"({"name": 5})");
    test::TempAssets data;
    SaveProfile(data, {{"CharacterName", "Grandma"}});
    test::FlowEngine engine(data.Dir(), boot.assets.Dir());
    ASSERT_TRUE(engine.LoadScene(BootScene(kAllCharacters), "Boot"));
    ASSERT_TRUE(engine.RunUntil(
        [&] { return engine.Engine().Scenes().ActiveSceneName() == "Level1"; }, 10));
    EXPECT_EQ(test::CountLines(engine.Log().AllLines(), "Invalid Name : Grandma"), 1);
    EXPECT_EQ(engine.Log().ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(ChosenModel(), "James");
}

TEST(StartSceneTest, BootThatCannotReachALevelOpensTheLevelSelect) {
    struct Case {
        const char* what;
        std::vector<int> catalogue;
        std::vector<std::string> characters;
        const char* savedName;
        // Empty: the boot reaches Level1 without an error.
        std::string error;
    };
    // The first three cases each break one step: no level to pick, no character to fall back on,
    // and a chosen level without a scene. In the last, James is missing too, but Dog is found by
    // name, so the fallback is never needed.
    const Case cases[] = {
        {"empty catalogue", {}, kAllCharacters, "James", "level catalogue data/scenes is empty"},
        {"unknown name and no James",
         {1, 2},
         {"Grandpa", "Dog"},
         "Bob",
         "no character template named \"James\""},
        {"next level has no scene", {7}, kAllCharacters, "James", "the level 7 cannot be loaded"},
        {"no James but a known name", {1, 2}, {"Grandpa", "Dog"}, "Dog", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BootAssets boot(c.catalogue);
        test::TempAssets data;
        // No level number is saved, so the boot goes for the first entry of the catalogue: 1 in
        // the case that succeeds, 7 in the one whose scene is missing.
        SaveProfile(data, {{"CharacterName", c.savedName}});
        test::FlowEngine engine(data.Dir(), boot.assets.Dir());
        ASSERT_TRUE(engine.LoadScene(BootScene(c.characters), "Boot"));
        const std::string expected = c.error.empty() ? "Level1" : "LevelSelect";
        EXPECT_TRUE(engine.RunUntil(
            [&] { return engine.Engine().Scenes().ActiveSceneName() == expected; }, 10))
            << engine.Engine().Scenes().ActiveSceneName();
        if (c.error.empty()) {
            EXPECT_EQ(engine.Log().ErrorLines(), std::vector<std::string>{});
        } else {
            // One line from the start scene and one line with the reason: the cause is reported
            // once, without further errors from the start scene.
            EXPECT_EQ(engine.ErrorsContaining("StartScene (scene Boot): "), 1);
            EXPECT_EQ(engine.ErrorsContaining(c.error), 1);
        }
    }
}

}  // namespace
