/*
 * Runs the shipped character carousel in a test engine and checks where the ring stops and what it
 * stores. Open writes the scenes, builds an engine, puts a character template in the "Player"
 * global and opens the screen, so it has to come before the helpers that read the live scene. The
 * tests then send arrow states through SetMoveInput, run frames and compare positions, label,
 * globals and analytics events. Four characters stand 3 units apart, which makes the ring 12 units
 * round, with -6 and 6 as the same slot. The last test checks the static position rules without an
 * engine.
 */
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/ScreenLabel.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/FlowFixture.h"
#include "game/menus/CharacterClickable.h"
#include "game/menus/CharacterSelect.h"
#include "support/TempAssets.h"
#include "toolkit/character/Character.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

using game::CharacterSelect;
using MoveState = CharacterSelect::MoveState;

// Parses the file anew at each call, so a test can edit its copy before passing it to Open. If the
// file cannot be read, parse throws and the test fails here.
nlohmann::json ShippedScene(const std::string& name) {
    std::ifstream in(std::string(QT_TEST_ASSETS_DIR) + "/scenes/" + name + ".json");
    return nlohmann::json::parse(in);
}

// The shipped character select (James 0, Grandpa 3, Grandma 6, Dog -3), opened with "Player"
// holding the model of `chosen`.
class CharacterSelectTest : public ::testing::Test {
protected:
    // May be called several times in one test. The engine is new each time, while the asset and
    // data directories stay the same.
    void Open(const std::string& chosen, nlohmann::json scene = ShippedScene("CharacterSelect")) {
        assets.WriteScene("CharacterSelect", scene);
        assets.WriteScene("LevelSelect", ShippedScene("LevelSelect"));
        // Destroys the old engine before the next is constructed. Assigning the new one directly
        // would build it while the old one still exists.
        engine.reset();
        engine = std::make_unique<test::FlowEngine>(data.Dir(), assets.Dir());
        // Has to come after the engine is built and before the scene opens, since the carousel
        // turns itself to this character as it starts.
        toolkit::GlobalVariables::Require().Set(
            "Player", toolkit::GlobalValue(engine->Engine().Assets().LoadTemplate(
                          "templates/characters/" + chosen)));
        engine->Open("CharacterSelect");
        engine->RunFrames(1);
    }
    // Looked up at each call, because Open replaces the engine and a reference kept across it
    // would dangle.
    CharacterSelect& Select() {
        return *engine->World().Find("CharacterSelect")->GetComponent<CharacterSelect>();
    }
    // Each carousel character's x by name.
    std::map<std::string, float> Slots() {
        std::map<std::string, float> slots;
        // Keyed by name, so two characters sharing a name would merge into one entry.
        for (const auto& character : Select().characters)
            slots[character->GetObject().Name()] = character->GetTransform().Position().x;
        return slots;
    }
    std::string Chosen() {
        // Reads the stored global and not the carousel, so a test lets the ring come to rest
        // before asking.
        return *toolkit::GlobalVariables::Require().Get("CharacterName")->AsText();
    }
    std::string Label() { return Select().characterNameText->text; }
    void RunUntilStill() {
        engine->RunUntil([&] { return !Select().IsCharacterMoving(); }, 600);
    }

    test::FlowAssets assets;
    test::TempAssets data;
    std::unique_ptr<test::FlowEngine> engine;
};

TEST_F(CharacterSelectTest, StartUpTurnsTheRingToTheChosenCharacter) {
    struct Case {
        const char* chosen;
        std::map<std::string, float> slots;
    };
    // The ring shifts by the chosen character's x and wraps by 12. For Grandma at 6, Grandpa goes
    // from 3 to -3, the Dog from -3 to -9 and so to 3, and James from 0 to -6, which start-up
    // writes as 6.
    const Case cases[] = {
        {"James", {{"James", 0}, {"Grandpa", 3}, {"Grandma", 6}, {"Dog", -3}}},
        {"Grandpa", {{"James", -3}, {"Grandpa", 0}, {"Grandma", 3}, {"Dog", 6}}},
        {"Grandma", {{"James", 6}, {"Grandpa", -3}, {"Grandma", 0}, {"Dog", 3}}},
        {"Dog", {{"James", 3}, {"Grandpa", 6}, {"Grandma", -3}, {"Dog", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Open(c.chosen);
        EXPECT_EQ(Slots(), c.slots);
        EXPECT_EQ(Label(), c.chosen);
        EXPECT_TRUE(Select().characterNameText->Enabled());
    }
}

TEST_F(CharacterSelectTest, ReleasingInsideTheCentreBandKeepsTheCharacterOutsideItWalksToTheNext) {
    Open("James");
    Select().SetMoveInput(MoveState::Left);
    EXPECT_FALSE(Select().characterNameText->Enabled()) << "the name hides while walking";
    // Short frames keep James inside the band (0.02 units each of its 0.05) when the arrow goes
    // up and when the carousel next looks.
    engine->Engine().RunFrame(0.005);
    Select().SetMoveInput(MoveState::Stop);
    engine->Engine().RunFrame(0.005);
    RunUntilStill();
    // After two frames James is 0.04 from the centre, still within 0.05, so he is snapped back to
    // exactly 0 and stays chosen.
    EXPECT_EQ(Chosen(), "James");
    EXPECT_EQ(Slots()["James"], 0.0f);

    Select().SetMoveInput(MoveState::Left);
    // Three frames at 4 units per second carry James 0.2 units, well outside the band, so letting
    // go walks on until Grandpa arrives.
    engine->RunFrames(3);
    Select().SetMoveInput(MoveState::Stop);
    RunUntilStill();
    EXPECT_EQ(Chosen(), "Grandpa");
    // The Dog walks from -3 to -6 and stays there, since a character wraps when it passes the end
    // and not on reaching it. At start-up the same slot reads 6.
    EXPECT_EQ(Slots(), (std::map<std::string, float>{
                           {"James", -3}, {"Grandpa", 0}, {"Grandma", 3}, {"Dog", -6}}));
    EXPECT_EQ(Label(), "Grandpa");
    EXPECT_TRUE(Select().characterNameText->Enabled());
    // The choice is saved and recorded.
    EXPECT_EQ(engine->SavedGlobals()["CharacterName"], "Grandpa");
    auto events = engine->AnalyticsEvents("changePlayer");
    // The first event comes from the stop that kept James. Opening the screen records none.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["params"].dump(), R"({"characterName":"Grandpa"})");
}

TEST_F(CharacterSelectTest, HeldArrowsWalkPastTheCentreAndWrapAtBothEnds) {
    for (MoveState direction : {MoveState::Right, MoveState::Left}) {
        SCOPED_TRACE(static_cast<int>(direction));
        Open("James");
        Select().SetMoveInput(direction);
        // 4 units per second: three slots (9 units) in about 2.3 s.
        float lowest = 0, highest = 0;
        // 140 frames cover about 9.33 units. One frame is 0.067 units, so a character may be that
        // far past 6 before it wraps, which the 6.1 limits below allow for.
        for (int frame = 0; frame < 140; ++frame) {
            engine->RunFrames(1);
            for (const auto& [name, x] : Slots()) {
                lowest = std::min(lowest, x);
                highest = std::max(highest, x);
            }
        }
        EXPECT_TRUE(Select().IsCharacterMoving()) << "a held arrow never stops at the centre";
        EXPECT_GE(lowest, -6.1f);
        EXPECT_LE(highest, 6.1f);
        Select().SetMoveInput(MoveState::Stop);
        RunUntilStill();
        // 9.3 units on, Grandpa or the Dog is just past the centre and James, who went out at
        // the far end and came back at the other, is the next to reach it.
        EXPECT_EQ(Chosen(), "James");
    }
}

TEST_F(CharacterSelectTest, TheOtherArrowStopsTheRingAtTheNextCentreAndWalksBack) {
    Open("James");
    Select().SetMoveInput(MoveState::Left);
    // About 1.33 units on, Grandpa is at 1.67, between two slots, when the direction changes.
    engine->RunFrames(20);
    Select().SetMoveInput(MoveState::Right);
    // Grandpa reaches the centre, the ring snaps, and one frame later it walks right.
    engine->RunUntil([&] { return Slots()["Grandpa"] == 0.0f; }, 120);
    // The Dog stands at the far end, -6 and 6 being one slot.
    EXPECT_EQ(Slots(), (std::map<std::string, float>{
                           {"James", -3}, {"Grandpa", 0}, {"Grandma", 3}, {"Dog", -6}}));
    // One frame passes at the centre before the ring turns round, so three are enough to see
    // Grandpa to the right of it.
    engine->RunFrames(3);
    EXPECT_TRUE(Select().IsCharacterMoving());
    EXPECT_GT(Slots()["Grandpa"], 0.0f);
    Select().SetMoveInput(MoveState::Stop);
    RunUntilStill();
    EXPECT_EQ(Chosen(), "James");
    EXPECT_EQ(engine->AnalyticsEvents("changePlayer").size(), 1u) << "the reversal chose nothing";
}

TEST_F(CharacterSelectTest, SlowFramesStillCatchACharacterCrossingTheCentre) {
    Open("James");
    Select().SetMoveInput(MoveState::Left);
    // One frame of 0.05 s moves the ring 0.2 units, already outside the band, so the stop has to
    // carry on to Grandpa.
    engine->Engine().RunFrame(0.05);
    Select().SetMoveInput(MoveState::Stop);
    // 0.2 units a frame: wider than the 0.1-unit band, so a character can jump right over it.
    for (int frame = 0; frame < 60 && Select().IsCharacterMoving(); ++frame)
        engine->Engine().RunFrame(0.05);
    EXPECT_FALSE(Select().IsCharacterMoving());
    EXPECT_EQ(Chosen(), "Grandpa");

    // Held through ten rounds of the ring at that rate, the characters stay 3 apart: each wrap
    // keeps what the frame carried past the end.
    Select().SetMoveInput(MoveState::Left);
    // 600 frames of 0.2 units make 120 units, ten rounds of 12.
    for (int frame = 0; frame < 600; ++frame)
        engine->Engine().RunFrame(0.05);
    // Characters 3 apart share the same remainder by 3. Adding 120 keeps the remainder and makes x
    // positive, as fmod keeps the sign of its first argument: -1.4 becomes 118.6 and gives 1.6,
    // just as 1.6 does.
    std::vector<float> xs;
    for (const auto& [name, x] : Slots())
        xs.push_back(std::fmod(x + 120.0f, 3.0f));
    for (float x : xs)
        EXPECT_NEAR(x, xs[0], 0.01f);
}

TEST_F(CharacterSelectTest, ACharacterOfAnotherNameWearsJamesAndKeepsItsName) {
    nlohmann::json scene = ShippedScene("CharacterSelect");
    for (auto& object : scene["objects"])
        if (object["name"] == "Grandpa")
            object["name"] = "Bob";
    // The carousel refers to its characters by object name, so the entry in its list has to change
    // together with the object. Entry 1 is Grandpa.
    for (auto& object : scene["objects"])
        if (object["name"] == "CharacterSelect")
            object["components"][0]["characters"][1] = {{"object", "Bob"}};
    Open("James", scene);
    Select().SetMoveInput(MoveState::Left);
    engine->RunFrames(3);
    Select().SetMoveInput(MoveState::Stop);
    RunUntilStill();
    EXPECT_EQ(Chosen(), "Bob");
    // CharacterName holds "Bob" while the Player object comes from the James template, so name and
    // model are stored separately.
    auto player = toolkit::GlobalVariables::Require().Get("Player")->AsObject();
    EXPECT_EQ(player->templateRef, Select().JamesModel);
}

TEST_F(CharacterSelectTest, APlayerOffTheCarouselIsOneErrorAndTheRingStaysAsPlaced) {
    nlohmann::json scene = ShippedScene("CharacterSelect");
    for (auto& object : scene["objects"])
        if (object["name"] == "Dog")
            object["name"] = "Rex";
    for (auto& object : scene["objects"])
        if (object["name"] == "CharacterSelect")
            object["components"][0]["characters"][3] = {{"object", "Rex"}};
    Open("Dog", scene);
    EXPECT_EQ(Slots(), (std::map<std::string, float>{
                           {"James", 0}, {"Grandpa", 3}, {"Grandma", 6}, {"Rex", -3}}));
    // The label follows the Player global and not the ring, where James is still at the centre.
    EXPECT_EQ(Label(), "Dog");
    EXPECT_EQ(engine->ErrorsContaining("no character named \"Dog\""), 1);
    EXPECT_EQ(engine->Log().ErrorLines().size(), 1u);
}

TEST_F(CharacterSelectTest, TouchingTheStillCharacterLeavesForTheLevelSelect) {
    Open("James");
    engine::Object* james = engine->World().Find("James");
    // The arrow alone counts as walking. No frame has run yet, and James still stands at 0 when he
    // is touched.
    Select().SetMoveInput(MoveState::Left);
    james->GetComponent<game::CharacterClickable>()->OnPointerDown({});
    EXPECT_FALSE(engine->Engine().Scenes().LoadPending()) << "ignored while the ring walks";
    Select().SetMoveInput(MoveState::Stop);
    RunUntilStill();
    james->GetComponent<game::CharacterClickable>()->OnPointerDown({});
    // The touch asks for the load, and the scene changes in the next frame.
    engine->RunFrames(1);
    EXPECT_EQ(engine->Engine().Scenes().ActiveSceneName(), "LevelSelect");
}

TEST(CharacterSelectRules, RoundedXPositionSendsBordersToTheLowerSlot) {
    // The borders lie halfway between slots, at 1.5 and 4.5 on either side, and belong to the slot
    // on their left. Values beyond the ends are held at -6 and 6.
    const std::pair<float, float> cases[] = {
        {-7.0f, -6.0f}, {-4.5f, -6.0f}, {-4.4f, -3.0f}, {-1.5f, -3.0f}, {-1.4f, 0.0f},
        {1.5f, 0.0f},   {1.6f, 3.0f},   {4.5f, 3.0f},   {4.6f, 6.0f},   {9.0f, 6.0f},
    };
    for (auto [x, slot] : cases)
        EXPECT_EQ(CharacterSelect::RoundedXPosition(x), slot) << x;
    // The edge of the range counts as inside.
    EXPECT_TRUE(CharacterSelect::WithinRange(0.05f, 0.0f, 0.05f));
    EXPECT_FALSE(CharacterSelect::WithinRange(-0.06f, 0.0f, 0.05f));
}

}  // namespace
