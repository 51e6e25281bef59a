/*
 * Checks the store of named global variables: defaults, conversion on write, refused writes, the
 * revision counter, object references and survival of a scene load. The fixture tests start from
 * the game's own definitions and add variables with Define where they need others. The last two
 * tests write a definitions file of their own, then build an engine and install the toolkit on it.
 * Set converts a value to the variable's kind, or returns false and logs a line; Get returns an
 * empty optional for an unknown name. Rows of a table in a fixture test share one store, so
 * earlier rows can affect later ones.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "toolkit/ToolkitFixture.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

using toolkit::GlobalKind;
using toolkit::GlobalValue;

class GlobalVariablesTest : public test::ToolkitFixture {};

TEST_F(GlobalVariablesTest, TheGamesGlobalsStartAtTheirDefinedDefaults) {
    struct Expected {
        const char* name;
        GlobalValue value;
        bool saved;
    };
    // This table must list every defined global, because the size check at the end compares it
    // with the store. Adding a variable to the game's definitions means adding a row here, with
    // its default and whether it is saved.
    const Expected expected[] = {
        {"LevelNumber", 0.0f, true},
        {"CharacterName", "James", true},
        {"HighestLevelNumber", 0.0f, true},
        {"CompletedLevels", "", true},
        {"BestTaps", "", true},
        {"EffectsVolume", 1.0f, true},
        {"EffectsMuted", false, true},
        {"MusicVolume", 0.7f, true},
        {"MusicMuted", false, true},
        {"ReducedMotion", false, true},
        {"HighContrast", false, true},
        {"AllLevelsSaid", false, true},
        {"HintsSeen", "", true},
        {"Player", nullptr, false},
        {"CurrentLevel", 0.0f, false},
        {"RetryCount", 0.0f, false},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        // Stops the test on a missing name, since the lines below dereference the value and the
        // definition.
        ASSERT_TRUE(Globals().Get(e.name).has_value());
        EXPECT_EQ(*Globals().Get(e.name), e.value);
        EXPECT_EQ(Globals().Definition(e.name)->saved, e.saved);
    }
    EXPECT_EQ(Globals().Names().size(), std::size(expected));
}

TEST_F(GlobalVariablesTest, WritesConvertToTheVariablesKind) {
    // The default value decides the kind: false makes a bool variable, a vec3 a vector variable.
    // The game's own globals include no vector, so one is added here.
    Globals().Define({"Flag", false, false});
    Globals().Define({"Offset", glm::vec3(0.0f), false});
    struct Case {
        const char* name;
        GlobalValue written;
        GlobalValue read;
    };
    // Whole numbers go through the integer overload; see the separate checks below.
    const Case cases[] = {
        {"LevelNumber", 2.5, 2.5f},
        {"LevelNumber", "12", 12.0f},
        {"LevelNumber", " -4.5 ", -4.5f},
        {"LevelNumber", true, 1.0f},
        {"CharacterName", "Dog", "Dog"},
        {"CharacterName", 2.5f, "2.5"},
        {"CharacterName", false, "false"},
        {"Flag", 3.0f, true},
        {"Flag", "TRUE", true},
        {"Flag", 0.0f, false},
        {"Offset", glm::vec3(1, 2, 3), glm::vec3(1, 2, 3)},
    };
    // Each row writes and reads straight back, so repeated names do not disturb each other. The
    // rows show that numeric text may have spaces around it (" -4.5 " gives -4.5), that "TRUE" is
    // accepted in capitals, and that a nonzero number such as 3 becomes true.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " <- " + c.written.Describe());
        EXPECT_TRUE(Globals().Set(c.name, c.written));
        EXPECT_EQ(*Globals().Get(c.name), c.read);
    }
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(GlobalVariablesTest, AnIntegerWrittenToANumberReadsBackAsAFloat) {
    ASSERT_TRUE(Globals().Set("LevelNumber", 7));
    std::optional<GlobalValue> read = Globals().Get("LevelNumber");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Kind(), GlobalKind::Number);
    EXPECT_EQ(read->AsNumber(), 7.0f);
    // Looks at the stored alternative itself: the integer 7 must be held as a float, not kept as
    // an integer that merely compares equal.
    EXPECT_TRUE(std::holds_alternative<float>(read->Value()));

    // A text variable takes the digits themselves, without a float's rounding.
    ASSERT_TRUE(Globals().Set("CharacterName", int64_t{16777217}));
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold. Had it passed through a
    // float, the text would read "16777216".
    EXPECT_EQ(Globals().Get("CharacterName")->AsText(), "16777217");
}

TEST_F(GlobalVariablesTest, AMissingNameReadsAsNothing) {
    // An unknown name gives an empty optional rather than a default value, so callers can tell
    // "not defined" from "zero".
    EXPECT_FALSE(Globals().Get("Lives").has_value());
    EXPECT_FALSE(Globals().Get("").has_value());
    EXPECT_FALSE(Globals().Get("levelnumber").has_value()) << "names are case-sensitive";
    EXPECT_TRUE(engine.Log().ErrorLines().empty()) << "reading is not an error";
}

TEST_F(GlobalVariablesTest, AWriteThatCannotBeStoredLogsOneLineAndStoresNothing) {
    // Gives LevelNumber a value other than its default, so the check after the loop can tell an
    // untouched variable from one that a refused write has reset.
    Globals().Set("LevelNumber", 3);
    struct Case {
        const char* name;
        GlobalValue written;
        const char* error;
    };
    const Case cases[] = {
        {"Lives", 3.0f, "GlobalVariables: no global variable \"Lives\"; nothing stored"},
        {"LevelNumber", "three",
         "GlobalVariables: cannot store the text \"three\" in the number variable "
         "\"LevelNumber\"; nothing stored"},
        {"Player", 1.0f,
         "GlobalVariables: cannot store the number 1 in the object variable \"Player\"; nothing "
         "stored"},
        {"LevelNumber", glm::vec3(1, 2, 3),
         "GlobalVariables: cannot store the vector (1, 2, 3) in the number variable "
         "\"LevelNumber\"; nothing stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Clears the lines of the previous row, so the comparison below proves exactly one line
        // for each refused write.
        engine.Log().Clear();
        EXPECT_FALSE(Globals().Set(c.name, c.written));
        EXPECT_EQ(engine.Log().ErrorLines(), std::vector<std::string>{c.error});
    }
    EXPECT_FALSE(Globals().Get("Lives").has_value());
    // Still 3 after refusing both the text "three" and a vector: a failed conversion leaves the
    // old value in place.
    EXPECT_EQ(Globals().Get("LevelNumber")->AsNumber(), 3.0f);
    EXPECT_EQ(Globals().Get("Player")->AsObject(), toolkit::GlobalObject{});
    // A whole number takes a different overload from the GlobalValue rows above, so the refusal is
    // checked there separately.
    EXPECT_FALSE(Globals().Set("Lives", 4)) << "the integer path refuses unknown names too";
}

TEST_F(GlobalVariablesTest, EveryChangeMovesTheRevisionAndNothingElseDoes) {
    // A text variable defined before any revision is measured, so that the integer overload can
    // also be tried on text.
    Globals().Define({"Name", std::string("Ann"), true});
    struct Case {
        const char* what;
        std::function<void()> act;
        bool changes;
    };
    // The rows run in this order on one store. "All reset" follows "the saved ones reset", and no
    // row writes to an unsaved variable after defining it, so a reset moves the revision even when
    // it has no differing value to restore.
    const Case cases[] = {
        {"a value written", [&] { Globals().Set("LevelNumber", GlobalValue(4.0f)); }, true},
        {"a whole number written", [&] { Globals().Set("LevelNumber", 5); }, true},
        {"a whole number written as text", [&] { Globals().Set("Name", 6); }, true},
        {"a variable defined",
         [&] {
             Globals().Define({"Extra", 1.0f, false});
         },
         true},
        {"the saved ones reset", [&] { Globals().ResetSaved(); }, true},
        {"all reset", [&] { Globals().ResetAll(); }, true},
        {"a value read", [&] { Globals().Get("LevelNumber"); }, false},
        {"a write refused", [&] { Globals().Set("LevelNumber", GlobalValue("x")); }, false},
        {"an unknown name written", [&] { Globals().Set("Lives", 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken just before the action, so only that action can account for a difference. The test
        // asks whether the revision moved, not by how much.
        const uint64_t before = Globals().Revision();
        c.act();
        EXPECT_EQ(Globals().Revision() != before, c.changes);
    }
}

TEST_F(GlobalVariablesTest, AnObjectReferenceHoldsATemplateOrALiveObjectUntilItIsDestroyed) {
    auto model = std::make_shared<engine::Template>();
    model->assetPath = "templates/james";
    ASSERT_TRUE(Globals().Set("Player", engine::TemplateRef(model)));
    // The variable must hold the very template that was passed in; the shared pointers are
    // compared, not the contents.
    EXPECT_EQ(Globals().Get("Player")->AsObject()->templateRef, model);

    engine::Object& box = engine.CreateObject("Box");
    // The same variable now takes a live object in place of the template, so one object variable
    // can hold either.
    ASSERT_TRUE(Globals().Set("Player", &box));
    EXPECT_EQ(Globals().Get("Player")->AsObject()->object.Get(), &box);
    engine.World().Destroy(box);
    engine.RunFrames(1);
    // Nothing wrote to the variable after the box was destroyed, yet its reference now reads as
    // empty. Code that keeps an object in a global has to check Empty() again later instead of
    // relying on an earlier read.
    EXPECT_TRUE(Globals().Get("Player")->AsObject()->Empty());
}

TEST_F(GlobalVariablesTest, AValueSurvivesASceneLoad) {
    // RetryCount is not a saved variable, so this also shows that being unsaved does not mean
    // being cleared by a scene load.
    Globals().Set("RetryCount", 2);
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [{"name": "Other"}]})", "Other"));
    engine.RunFrames(1);
    EXPECT_EQ(Globals().Get("RetryCount")->AsNumber(), 2.0f);
}

// Definitions files with mistakes: each reports the file and the place, and the store stays empty.
TEST(GlobalDefinitionsFileTest, ABadDefinitionIsOneErrorNamingTheFileAndThePlace) {
    struct Case {
        const char* variables;
        const char* error;
    };
    // The path in each message counts from 0. In the duplicate row the second "A" is blamed, at
    // /variables/1/name, not the first.
    const Case cases[] = {
        {R"([{"name": "Lives", "kind": "colour"}])",
         "assets/data/globals.json /variables/0/kind: expected number, text, bool, object or "
         "vector, got \"colour\""},
        {R"([{"name": "Lives", "kind": "number", "value": "3"}])",
         "assets/data/globals.json /variables/0/value: expected a number, got \"3\""},
        {R"([{"name": "A", "kind": "bool"}, {"name": "A", "kind": "bool"}])",
         "assets/data/globals.json /variables/1/name: global variable \"A\" is defined twice"},
        {R"([{"name": "A", "kind": "bool", "save": true}])",
         "assets/data/globals.json /variables/0/save: unknown field \"save\" of a global "
         "variable"},
        {R"([{"name": "A", "kind": "object", "value": "templates/none"}])",
         "assets/data/globals.json /variables/0/value: no template \"templates/none\" "
         "(assets/templates/none.json)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variables);
        // Every row gets fresh directories and a fresh engine, so no definition carries over. The
        // file must be written before Install, which reads it.
        test::TempAssets assets;
        assets.Write("data/globals.json",
                     std::string(R"({"type": "GlobalVariableDefinitions", "variables": )") +
                         c.variables + "}");
        test::TestEngine engine(assets.Dir());
        test::TempAssets data;
        EXPECT_EQ(toolkit::Install(engine.Engine(), {.dataDir = data.Dir()}).Message(), c.error);
        EXPECT_TRUE(engine.Log().ErrorLines().empty()) << "the caller reports it, once";
        // The store can still be reached after a failed install, and it holds no names. In the
        // duplicate row the first "A" is valid by itself, yet it is not kept: one bad entry
        // rejects the whole file.
        EXPECT_TRUE(toolkit::GlobalVariables::Require().Names().empty());
    }
}

TEST(GlobalDefinitionsFileTest, KindsWithoutADefaultStartAtTheirZero) {
    test::TempAssets assets;
    // The first four variables leave out "value" and must get the zero of their kind: 0, empty
    // text, false and no object. V does give a value, which shows the array form of a vector.
    assets.Write("data/globals.json", R"({"type": "GlobalVariableDefinitions", "variables": [
        {"name": "N", "kind": "number"}, {"name": "T", "kind": "text"},
        {"name": "B", "kind": "bool"}, {"name": "O", "kind": "object"},
        {"name": "V", "kind": "vector", "value": [1, 2, 3]}]})");
    test::TestEngine engine(assets.Dir());
    test::TempAssets data;
    ASSERT_TRUE(toolkit::Install(engine.Engine(), {.dataDir = data.Dir()}));
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
    // Fetched after Install has succeeded, since the definitions are in the store only from then
    // on.
    toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();
    EXPECT_EQ(*globals.Get("N"), GlobalValue(0.0f));
    EXPECT_EQ(*globals.Get("T"), GlobalValue(""));
    EXPECT_EQ(*globals.Get("B"), GlobalValue(false));
    EXPECT_EQ(*globals.Get("O"), GlobalValue(nullptr));
    EXPECT_EQ(*globals.Get("V"), GlobalValue(glm::vec3(1, 2, 3)));
}

}  // namespace
