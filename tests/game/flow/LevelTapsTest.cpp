// The fewest taps with which each level was completed: counted by the level, kept in the
// profile, and measured against the level's solution.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelTaps.h"
#include "support/TempAssets.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

const std::string kAssets = QT_TEST_ASSETS_DIR;

// Level1's solution holds the right arrow from 0.5 s; `extraTaps` quick taps on the left arrow
// before it add to the count without changing where the character goes.
nlohmann::json Level1Run(int extraTaps) {
    nlohmann::json events = nlohmann::json::array();
    for (int tap = 0; tap < extraTaps; ++tap) {
        // With three extra taps the presses come at 0.1, 0.2 and 0.3 s, each released 0.05 s
        // later. Up to four fit before the right arrow goes down at 0.5 s; a fifth would be
        // pressed at that same moment.
        double at = 0.1 + 0.1 * tap;
        events.push_back({{"time", at}, {"action", "press"}, {"target", "Geometry/ArrowLeft"}});
        events.push_back(
            {{"time", at + 0.05}, {"action", "release"}, {"target", "Geometry/ArrowLeft"}});
    }
    events.push_back({{"time", 0.5}, {"action", "press"}, {"target", "Geometry/ArrowRight"}});
    // Held until 6 s, yet a single press, so the whole run counts extraTaps + 1 taps.
    events.push_back({{"time", 6.0}, {"action", "release"}, {"target", "Geometry/ArrowRight"}});
    return events;
}

// The profile's record of taps as saved in `dataDir`.
std::string SavedBestTaps(const std::string& dataDir) {
    std::ifstream in(std::filesystem::path(dataDir) / "profile-1.json");
    // Parsing without exceptions turns a missing or malformed file into a value that is not an
    // object, which is reported as "(no profile)". A readable profile that has no such global
    // gives "(none)" instead, so a failed comparison tells the two apart.
    nlohmann::json profile = nlohmann::json::parse(in, nullptr, false);
    return profile.is_object() ? profile["globals"].value("BestTaps", "(none)") : "(no profile)";
}

// An engine over the profile saved in `dataDir`, loaded as the boot loads it.
struct ProfileEngine : test::FlowEngine {
    explicit ProfileEngine(const std::string& dataDir) : test::FlowEngine(dataDir) {
        bool loaded = false;
        // The load reports back through the callback, so frames are run until it has. Only then
        // does the engine hold the saved globals that a test goes on to read or overwrite.
        toolkit::SaveProfiles::Require().Load(1,
                                              std::function<void()>([&loaded] { loaded = true; }));
        EXPECT_TRUE(RunUntil([&loaded] { return loaded; }, 10));
    }
};

// Plays Level1 with `events` in a fresh engine over the profile in `dataDir` until the next
// level opens; returns the taps the level counted, or -1 when it was not completed.
int CompleteLevel1(const std::string& dataDir, const nlohmann::json& events) {
    // The engine lives only for this call. The next run has to read its record back from the file,
    // which is what makes these tests cover saving as well as counting.
    ProfileEngine engine(dataDir);
    engine.Open("Level1");
    engine::InputScript script;
    EXPECT_TRUE(engine::InputScript::LoadJson(events, "run.json", script));
    engine.Engine().GetSubsystem<engine::Input>()->Play(script);
    int taps = -1;
    bool completed = engine.RunUntil(
        [&] {
            // The count is read on every check because Level1's manager goes away with its scene.
            // The last value seen before Level2 opens is therefore the result, and the level
            // number test keeps the counter of Level2 from overwriting it.
            if (game::LevelManager* level = engine.Level(); level && level->LevelNumber() == 1)
                taps = level->Taps();
            return engine.Engine().Scenes().ActiveSceneName() == "Level2";
        },
        60 * 12);
    // Taps may have been read even though the level never ended, so the outcome of the wait
    // decides and not the value of taps.
    return completed ? taps : -1;
}

TEST(LevelTapsTest, ACompletionKeepsItsTapsUnlessTheProfileHoldsFewer) {
    test::TempAssets data;
    // The shipped solution is the par: one tap.
    {
        // The par is looked up in an engine of its own, which is gone before CompleteLevel1 starts
        // another over the same directory.
        test::FlowEngine engine(data.Dir());
        EXPECT_EQ(game::LevelTaps::Par(1), 1);
    }
    EXPECT_EQ(CompleteLevel1(data.Dir(), Level1Run(0)), 1);
    EXPECT_EQ(SavedBestTaps(data.Dir()), "1:1");

    // Two extra taps and the arrow make 3, which is more than the stored 1, so the record must not
    // move.
    EXPECT_EQ(CompleteLevel1(data.Dir(), Level1Run(2)), 3);
    EXPECT_EQ(SavedBestTaps(data.Dir()), "1:1") << "a worse run leaves the better count";
}

TEST(LevelTapsTest, ABetterRunReplacesTheCountAndOtherLevelsKeepTheirs) {
    test::TempAssets data;
    EXPECT_EQ(CompleteLevel1(data.Dir(), Level1Run(3)), 4);
    EXPECT_EQ(SavedBestTaps(data.Dir()), "1:4");
    {
        ProfileEngine engine(data.Dir());
        // Puts a second level into the record. Save writes it to the profile, since the next
        // engine starts from the file and not from this one's memory.
        game::LevelTaps::RecordCompletion(7, 12);
        ASSERT_TRUE(toolkit::SaveProfiles::Require().Save());
    }
    // One extra tap and the arrow make 2, fewer than the stored 4, so level 1 is replaced while
    // 7:12 stays. The pairs are saved in order of level number.
    EXPECT_EQ(CompleteLevel1(data.Dir(), Level1Run(1)), 2);
    EXPECT_EQ(SavedBestTaps(data.Dir()), "1:2 7:12");
}

TEST(LevelTapsTest, AProfileSavedBeforeTapsWereCountedLoadsWithNoCounts) {
    test::TempAssets data;
    // The profile has completed levels but no BestTaps global at all.
    data.Write("profile-1.json",
               R"({"format": 1, "profile": 1, "globals": {"LevelNumber": 3,
                   "CharacterName": "Dog", "CompletedLevels": "1 2 3"}})");
    ProfileEngine engine(data.Dir());
    EXPECT_EQ(toolkit::GlobalVariables::Require().Get("CharacterName")->AsText(), "Dog");
    EXPECT_EQ(game::LevelTaps::All(), (std::map<int32_t, int32_t>{}));
    // A level without a record has no best count, which is different from a best count of zero.
    EXPECT_EQ(game::LevelTaps::Best(1), std::nullopt);
    EXPECT_EQ(engine.Log().ErrorLines(), std::vector<std::string>{});
}

TEST(LevelTapsTest, HandEditedCountsKeepEveryWellFormedPair) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    struct Case {
        const char* text;
        std::map<int32_t, int32_t> counts;
    };
    // Each pair stands alone, so a bad one is skipped without losing its neighbours. The third
    // text leaves only 7:8: the others lack a number, are negative or fractional, or, like
    // 99999999999, do not fit in 32 bits. A level named twice keeps one count, here 6 from 4:9 and
    // 4:6.
    const Case cases[] = {
        {"1:1 2:10 19:7", {{1, 1}, {2, 10}, {19, 7}}},
        {"  4:9   4:6 ", {{4, 6}}},
        {"x 3: :4 5:-1 6:2.5 7:8 8:99999999999", {{7, 8}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        toolkit::GlobalVariables::Require().Set(game::LevelTaps::kBestTaps,
                                                toolkit::GlobalValue(std::string(c.text)));
        EXPECT_EQ(game::LevelTaps::All(), c.counts);
    }
    // A level without a number and a negative count are never recorded.
    game::LevelTaps::RecordCompletion(-1, 3);
    game::LevelTaps::RecordCompletion(2, -4);
    EXPECT_EQ(game::LevelTaps::All(), (std::map<int32_t, int32_t>{}));
}

TEST(LevelTapsTest, TheParIsEveryPressOfTheSolutionAndADamagedOneHasNone) {
    test::FlowAssets assets;
    // Three of the six events are presses: two on named targets and one at a screen point with
    // pointer 2. The move and the releases add nothing, so the par is 3.
    assets.Write("solutions/Level40.json", R"([
        {"time": 0.5, "action": "press", "target": "Geometry/ArrowRight"},
        {"time": 0.9, "action": "release", "target": "Geometry/ArrowRight"},
        {"time": 1.0, "action": "press", "screen": [0.5, 0.5], "pointer": 2},
        {"time": 1.2, "action": "move", "screen": [0.6, 0.5], "pointer": 2},
        {"time": 1.4, "action": "release", "screen": [0.6, 0.5], "pointer": 2},
        {"time": 2.0, "action": "press", "target": "Geometry/DashUp"}])");
    // Cut off in the middle of the array, so it cannot be parsed.
    assets.Write("solutions/Level41.json", R"([{"time": 0.5, "action": "press")");
    test::TempAssets data;
    test::FlowEngine engine(data.Dir(), assets.Dir());
    EXPECT_EQ(game::LevelTaps::Par(40), 3);
    EXPECT_EQ(game::LevelTaps::Par(42), std::nullopt) << "no solution: no par, no message";
    // Checked before level 41 is asked for, because that call does log an error. A level that
    // simply has no solution file must stay silent.
    EXPECT_EQ(engine.Log().ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(game::LevelTaps::Par(41), std::nullopt);
    EXPECT_EQ(engine.ErrorsContaining("solutions/Level41.json"), 1);
    EXPECT_EQ(engine.Log().ErrorLines().size(), 1u);
    // Equalling the par is enough: 3 taps make a par of 3 and 4 do not. Without a par no count
    // makes it, however low.
    EXPECT_TRUE(game::LevelTaps::MakesPar(3, 3));
    EXPECT_FALSE(game::LevelTaps::MakesPar(4, 3));
    EXPECT_FALSE(game::LevelTaps::MakesPar(2, std::nullopt));
}

}  // namespace
