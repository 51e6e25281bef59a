// The whole game by touch alone, as a player goes through it: each step is a headless run of the
// command line sharing one data folder, so every start reads what the run before it saved.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "support/FileText.h"
#include "support/TempAssets.h"

namespace {

namespace fs = std::filesystem;

class MenuFlowTest : public ::testing::Test {
protected:
    // Runs `scene` headless with `flags`; returns the state dump at its end.
    nlohmann::json Run(const std::string& scene, std::vector<std::string> flags) {
        std::vector<std::string> args = {"run",        "--headless", "--scene",      scene,
                                         "--data-dir", data.Dir(),   "--dump-state", DumpFile()};
        args.insert(args.end(), flags.begin(), flags.end());
        app::CommandLine commandLine;
        EXPECT_TRUE(app::ParseCommandLine(args, commandLine));
        EXPECT_EQ(app::RunScene(commandLine), 0) << scene;
        return nlohmann::json::parse(test::FileText(DumpFile()));
    }
    std::string Input(const std::string& events) {
        std::string file = (fs::path(scratch.Dir()) / "input.json").string();
        std::ofstream(file) << events;
        return file;
    }
    std::string Solution(const std::string& level) {
        return std::string(QT_TEST_ASSETS_DIR) + "/solutions/" + level + ".json";
    }
    std::string DumpFile() { return (fs::path(scratch.Dir()) / "state.json").string(); }
    nlohmann::json Saved() {
        return nlohmann::json::parse(
            test::FileText(fs::path(data.Dir()) / "profile-1.json"))["globals"];
    }
    // The recorded analytics events named `name`, their parameters as text.
    std::vector<std::string> Events(const std::string& name) {
        std::vector<std::string> events;
        std::istringstream lines(test::FileText(fs::path(data.Dir()) / "analytics-events.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            auto event = nlohmann::ordered_json::parse(line, nullptr, false);
            if (event.is_object() && event.value("event", "") == name)
                events.push_back(event["params"].dump());
        }
        return events;
    }

    test::TempAssets data;
    test::TempAssets scratch;
};

const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
    for (const auto& component : object["components"])
        if (component["type"] == type)
            return &component;
    return nullptr;
}

// The level-select boxes' open state in catalogue order.
std::vector<bool> OpenBoxes(const nlohmann::json& state) {
    std::vector<bool> open;
    for (const auto& object : state["objects"])
        if (const nlohmann::json* box = Component(object, "LevelSelectBox"))
            open.push_back((*box)["levelEnabled"]);
    return open;
}

// What OpenBoxes shows when the first `open` boxes of the shipped catalogue are open.
std::vector<bool> FirstOpen(size_t open) {
    std::ifstream in(std::string(QT_TEST_ASSETS_DIR) + "/data/scenes.json");
    size_t count = nlohmann::json::parse(in)["LevelNumbers"].size();
    std::vector<bool> boxes(count, false);
    std::fill(boxes.begin(), boxes.begin() + std::min(open, count), true);
    return boxes;
}

// The shape of the model each roster character wears.
std::vector<std::string> RosterShapes(const nlohmann::json& state) {
    std::vector<std::string> roster, shapes;
    for (const auto& object : state["objects"])
        if (const nlohmann::json* manager = Component(object, "LevelManager"))
            roster = (*manager)["players"].get<std::vector<std::string>>();
    for (const std::string& player : roster)
        for (const auto& object : state["objects"])
            if (const nlohmann::json* model = Component(object, "CharacterModel");
                model && object["path"].get<std::string>().rfind(player + "/", 0) == 0)
                shapes.push_back((*model)["shape"]);
    return shapes;
}

TEST_F(MenuFlowTest, AProfileAtLevelFiveWithTheDogKeepsBothWhenLevelTwoIsOpenedAndCompleted) {
    fs::create_directories(data.Dir());
    std::ofstream(fs::path(data.Dir()) / "profile-1.json")
        << R"({"format": 1, "profile": 1, "globals": {"LevelNumber": 5, "CharacterName": "Dog"}})";
    nlohmann::json state = Run("Level2", {"--input", Solution("Level2"), "--seconds", "10"});
    EXPECT_EQ(state["scene"], "Level3");
    EXPECT_EQ(RosterShapes(state), std::vector<std::string>({"quadruped"}));
    nlohmann::json saved = Saved();
    EXPECT_EQ(saved["CharacterName"], "Dog");
    EXPECT_EQ(saved["LevelNumber"], 2);
    EXPECT_EQ(saved["HighestLevelNumber"], 5);
    EXPECT_EQ(saved["CompletedLevels"], "1 2 3 4 5");
    EXPECT_EQ(
        Events("levelCompleted"),
        std::vector<std::string>{R"({"levelNumber":2,"characterName":"Dog","retryCount":0})"});

    state = Run("LevelSelect", {"--frames", "2"});
    // Every level up to the one after the highest reached is open, the rest of the catalogue not.
    EXPECT_EQ(OpenBoxes(state), FirstOpen(6));
}

TEST_F(MenuFlowTest, AFreshPlayerPicksTheDogAndTheNextStartDressesEveryCharacterInIt) {
    // The title stays up for a moment and fades into the level.
    EXPECT_EQ(Run("Boot", {"--frames", "120"})["scene"], "Level1");

    nlohmann::json state = Run("Level1", {"--frames", "60", "--input", Input(R"([
        {"time": 0.3, "action": "press", "target": "UI/ListButton"},
        {"time": 0.4, "action": "release", "target": "UI/ListButton"}])")});
    EXPECT_EQ(state["scene"], "LevelSelect");
    // One box per level of the catalogue; a fresh player has the first one open.
    EXPECT_EQ(OpenBoxes(state), FirstOpen(1));

    // The screen button to the carousel, then a tap on the right arrow: the Dog walks in.
    state = Run("LevelSelect", {"--seconds", "3", "--input", Input(R"([
        {"time": 0.2, "action": "press", "target": "UI/CharacterButton"},
        {"time": 0.3, "action": "release", "target": "UI/CharacterButton"},
        {"time": 0.8, "action": "press", "target": "ArrowRight"},
        {"time": 1.0, "action": "release", "target": "ArrowRight"}])")});
    EXPECT_EQ(state["scene"], "CharacterSelect");
    EXPECT_EQ(state["globals"]["CharacterName"], "Dog");
    EXPECT_EQ(Saved()["CharacterName"], "Dog");
    EXPECT_EQ(Events("changePlayer"), std::vector<std::string>{R"({"characterName":"Dog"})"});

    // The goal at 4.15 s, its celebration and the fade: Level2 well before 8 s.
    EXPECT_EQ(Run("Level1", {"--input", Solution("Level1"), "--seconds", "8"})["scene"], "Level2");
    state = Run("Boot", {"--frames", "120"});
    EXPECT_EQ(state["scene"], "Level2");
    EXPECT_EQ(RosterShapes(state), std::vector<std::string>({"quadruped", "quadruped"}));
}

TEST_F(MenuFlowTest, ALevelNumberOfTheWrongKindIsOneErrorAndTheListStillWorks) {
    fs::create_directories(data.Dir());
    std::ofstream(fs::path(data.Dir()) / "profile-1.json")
        << R"({"format": 1, "profile": 1, "globals": {"LevelNumber": "five", "CharacterName": "Dog"}})";
    std::string log = (fs::path(scratch.Dir()) / "run.log").string();
    nlohmann::json state = Run("LevelSelect", {"--frames", "2", "--log", log});
    EXPECT_EQ(OpenBoxes(state), FirstOpen(1));
    EXPECT_EQ(state["globals"]["CharacterName"], "Dog") << "the rest of the profile is read";
    std::string text = test::FileText(log);
    EXPECT_NE(text.find("profile-1.json: skipped /globals/LevelNumber"), std::string::npos) << text;
}

}  // namespace
