/*
 * Loads small JSON scenes into a test engine, steps frames or seconds, and checks what the action
 * lists in them did to objects, global variables, audio playbacks and the error log. In most tests
 * the loader builds a list and a trigger, the trigger starts the list, and the actions take their
 * inputs from constants, globals or object references. Two tests run no list: one writes a loaded
 * list back to JSON, the other expects the load to fail. A scene must be loaded before its objects
 * are looked up, and a start trigger's effects show only after frames have run.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "toolkit/ToolkitFixture.h"
#include "toolkit/scripting/ActionList.h"
#include "toolkit/scripting/TriggerOnPointerDown.h"

namespace {

class ActionListSceneTest : public test::ToolkitFixture {
protected:
    // Searches the world again on each call, so tests keep no object pointers between frames. The
    // path must name an object of the loaded scene; a miss is reported with the path.
    engine::Object& Find(const char* path) {
        engine::Object* object = engine.World().FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // The name must already be defined, because Get gives an empty optional for an unknown one.
    toolkit::GlobalValue Global(const char* name) { return *Globals().Get(name); }
};

// A level script: on start, count a retry, wait half a second, check the count, open the door
// and remember the count as text.
constexpr const char* kDoorScene = R"({"objects": [
    {"name": "Door"},
    {"name": "Script", "components": [
        {"type": "ActionList", "actions": [
            {"type": "ActionSetGlobal", "name": "RetryCount", "value": 2},
            {"type": "ActionWaitSeconds", "seconds": 0.5},
            {"type": "ActionCheckConditions", "conditions": [
                {"type": "ConditionCompareNumber", "value": {"global": "RetryCount"},
                 "comparison": "GreaterOrEqual", "to": %LIMIT%}]},
            {"type": "ActionSetActive", "target": {"object": "Door"}, "active": false},
            {"type": "ActionSetGlobal", "name": "CharacterName", "value": {"global": "RetryCount"}}
        ]},
        {"type": "TriggerOnStart"}
    ]}
]})";

// The scene text is not valid JSON until the placeholder is replaced. The 7 is the length of
// "%LIMIT%", and the limit goes in without quotes, so "2" becomes the number in "to": 2.
std::string DoorScene(const char* limit) {
    std::string scene = kDoorScene;
    scene.replace(scene.find("%LIMIT%"), 7, limit);
    return scene;
}

TEST_F(ActionListSceneTest, AListInASceneFileRunsOnStart) {
    ASSERT_TRUE(engine.LoadScene(DoorScene("2")));
    // One frame is enough to run the list up to its wait: the count is stored, while the door is
    // untouched.
    engine.RunFrames(1);
    EXPECT_EQ(Global("RetryCount"), toolkit::GlobalValue(2.0f));
    EXPECT_TRUE(Find("Door").ActiveSelf()) << "still waiting";
    // Covers the 0.5 second wait. The check then compares 2 >= 2, which passes, so the last two
    // actions run.
    engine.RunSeconds(0.5);
    EXPECT_FALSE(Find("Door").ActiveSelf());
    // The number 2 is converted on its way into a text variable and reads "2", without a decimal
    // part.
    EXPECT_EQ(Global("CharacterName"), toolkit::GlobalValue("2"));
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(ActionListSceneTest, AConditionGateThatFailsEndsTheList) {
    ASSERT_TRUE(engine.LoadScene(DoorScene("3")));
    // A full second is well past the 0.5 second wait, so a door that is still active shows that 2
    // >= 3 stopped the list, not that the list is still waiting.
    engine.RunSeconds(1.0);
    EXPECT_TRUE(Find("Door").ActiveSelf());
    // "James" is the variable's defined default, so the action after the gate did not write to it.
    EXPECT_EQ(Global("CharacterName"), toolkit::GlobalValue("James"));
}

TEST_F(ActionListSceneTest, TriggerConditionsAndSelectorsAreReadWhenTheTriggerFires) {
    // Defined before the load and starting as false. The value changes only after the load, which
    // is how the test tells a read at firing time from one at load time.
    Globals().Define({"DoorOpen", false, false});
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Hero", "tag": "Player"},
        {"name": "Lamp"},
        {"name": "Switch", "components": [
            {"type": "ActionList", "actions": [
                {"type": "ActionSetActive", "target": "Invoker", "active": false},
                {"type": "ActionSetActive", "target": "Player", "active": {"global": "DoorOpen"}}
            ]},
            {"type": "TriggerOnPointerDown", "conditions": [
                {"type": "ConditionActive", "target": {"object": "Lamp"}},
                {"type": "ConditionBool", "value": {"global": "DoorOpen"}}]}
        ]}
    ]})"));
    engine.RunFrames(1);
    auto* trigger = Find("Switch").GetComponent<toolkit::TriggerOnPointerDown>();
    ASSERT_NE(trigger, nullptr);

    // Calls the handler directly instead of simulating pointer input. The three presses cover lamp
    // on with DoorOpen false, lamp off with DoorOpen true, and both true; only the last meets both
    // conditions and runs the list.
    trigger->OnPointerDown({});
    EXPECT_TRUE(Find("Switch").ActiveSelf()) << "DoorOpen is false: the conditions fail";
    Globals().Set("DoorOpen", true);
    Find("Lamp").SetActive(false);
    trigger->OnPointerDown({});
    EXPECT_TRUE(Find("Switch").ActiveSelf()) << "the lamp is off";
    Find("Lamp").SetActive(true);
    trigger->OnPointerDown({});
    EXPECT_FALSE(Find("Switch").ActiveSelf()) << "the invoker of a pointer trigger is its object";
    // The second action copies DoorOpen into the hero's active flag. A false kept from load time
    // would have switched the hero off here.
    EXPECT_TRUE(Find("Hero").ActiveSelf()) << "the player's flag read the global: true";
}

TEST_F(ActionListSceneTest, ATriggerCanRunTheListOfAnotherObject) {
    // The list sits on an object without a trigger, and the trigger on an object without a list,
    // so the list can start only through the "actions" reference.
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Scripts", "components": [
            {"type": "ActionList", "actions": [
                {"type": "ActionSetGlobal", "name": "LevelNumber", "value": "7"}]}]},
        {"name": "Start", "components": [
            {"type": "TriggerOnStart", "actions": {"object": "Scripts", "component": "ActionList"}}]}
    ]})"));
    engine.RunFrames(1);
    // The scene writes the text "7", which is converted because LevelNumber is a number variable.
    EXPECT_EQ(Global("LevelNumber"), toolkit::GlobalValue(7.0f));
}

TEST_F(ActionListSceneTest, PlaySoundStartsTheClipOnce) {
    engine::Audio* audio = engine.Engine().GetSubsystem<engine::Audio>();
    ASSERT_NE(audio, nullptr);
    // Drops earlier playbacks so that the count and the indexes below refer to this scene alone.
    audio->ClearPlaybacks();
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Script", "components": [
            {"type": "ActionList", "actions": [
                {"type": "ActionPlaySound", "clip": "audio/ui_button", "volume": 0.5},
                {"type": "ActionPlaySound", "clip": "audio/ui_button"}]},
            {"type": "TriggerOnStart"}]}
    ]})"));
    engine.RunFrames(1);
    // Has to be an ASSERT, since the next lines index both entries. The same clip appears twice
    // because each action starts its own playback.
    ASSERT_EQ(audio->Playbacks().size(), 2u);
    EXPECT_FLOAT_EQ(audio->Playbacks()[0].volume, 0.5f);
    // The second action gives no volume and plays at 1, so the 0.5 of the first does not carry
    // over.
    EXPECT_FLOAT_EQ(audio->Playbacks()[1].volume, 1.0f);
}

TEST_F(ActionListSceneTest, ATriggerWithoutAListSaysSoOnce) {
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Lonely", "components": [{"type": "TriggerOnStart"}]}]})"));
    // Runs a second frame so that a trigger repeating its complaint every frame would leave a
    // second line and fail the comparison.
    engine.RunFrames(2);
    EXPECT_EQ(engine.Log().ErrorLines(),
              std::vector<std::string>{"TriggerOnStart on Lonely: no action list to run (set "
                                       "\"actions\" or add an ActionList)"});
}

TEST_F(ActionListSceneTest, AFieldTableWritesTheListBackInItsFileForm) {
    // There is no trigger, so the list stays as loaded. The null entry is an empty slot that must
    // keep its position when the list is written.
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Door"},
        {"name": "Script", "components": [{"type": "ActionList", "actions": [
            {"type": "ActionWaitSeconds", "seconds": {"global": "RetryCount"}},
            {"type": "ActionSetActive", "target": {"object": "Door"}, "active": true},
            null,
            {"type": "ActionSetGlobal", "name": "Player", "value": {"object": "Door"}}]}]}
    ]})"));
    const engine::ComponentTypeRecord* record = engine.Registry().Find("ActionList");
    ASSERT_NE(record, nullptr);
    auto* list = Find("Script").GetComponent<toolkit::ActionList>();
    // The field's writer takes the component through its base class. It must give back references
    // such as {"global": "RetryCount"} as references, not as the values they stand for at that
    // moment.
    nlohmann::json written =
        record->FindField("actions")->write(static_cast<const engine::Component*>(list));
    EXPECT_EQ(written, nlohmann::json::parse(R"([
        {"type": "ActionWaitSeconds", "seconds": {"global": "RetryCount"}},
        {"type": "ActionSetActive", "target": {"object": "Door"}, "active": true},
        null,
        {"type": "ActionSetGlobal", "name": "Player", "value": {"object": "Door"}}])"));
}

TEST_F(ActionListSceneTest, BadScriptsInASceneFileFailTheLoadWithThePlace) {
    struct Case {
        const char* actions;
        const char* error;
    };
    // Each error starts with the scene file and the path of the innermost bad value, for example
    // /actions/0/conditions/0/type for a condition inside an action. The "1" row shows that a
    // number property refuses text at load, although a number variable accepts numeric text when
    // written.
    const Case cases[] = {
        {R"([{"type": "ActionFly"}])",
         "Test.json /objects/0/components/0/actions/0/type: unknown action type \"ActionFly\""},
        {R"([{"seconds": 1}])",
         "Test.json /objects/0/components/0/actions/0: expected {\"type\": action type, "
         "...fields}, got {\"seconds\":1}"},
        {R"([{"type": "ActionWaitSeconds", "second": 1}])",
         "Test.json /objects/0/components/0/actions/0/second: unknown field \"second\" of "
         "ActionWaitSeconds"},
        {R"([{"type": "ActionWaitSeconds", "seconds": "1"}])",
         "Test.json /objects/0/components/0/actions/0/seconds: expected a number or "
         "{\"global\": name}, got \"1\""},
        {R"([{"type": "ActionSetActive", "target": "Everyone"}])",
         "Test.json /objects/0/components/0/actions/0/target: expected \"Player\", \"Invoker\", "
         "{\"object\": path} or {\"global\": name}, got \"Everyone\""},
        {R"([{"type": "ActionCheckConditions", "conditions": [{"type": "ConditionMaybe"}]}])",
         "Test.json /objects/0/components/0/actions/0/conditions/0/type: unknown condition type "
         "\"ConditionMaybe\""},
        {R"([{"type": "ActionCheckConditions", "conditions": [
              {"type": "ConditionCompareNumber", "comparison": "About"}]}])",
         "Test.json /objects/0/components/0/actions/0/conditions/0/comparison: unknown value "
         "\"About\" (one of Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual)"},
        {R"([{"type": "ActionSetGlobal", "name": "Player", "value": {"template": 3}}])",
         "Test.json /objects/0/components/0/actions/0/value/template: expected a template path "
         "or null, got 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actions);
        // The closing text ends, in order, the component, the components array, the object, the
        // objects array and the root. Each case therefore supplies only the value of "actions",
        // always at /objects/0/components/0.
        engine::Status status =
            engine.LoadScene(std::string(R"({"objects": [{"name": "Script", "components": [)"
                                         R"({"type": "ActionList", "actions": )") +
                             c.actions + "}]}]}");
        EXPECT_FALSE(status);
        EXPECT_EQ(status.Message(), c.error);
    }
}

TEST_F(ActionListSceneTest, AScriptReadingAMissingGlobalLogsItAndGoesOn) {
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Door"},
        {"name": "Script", "components": [
            {"type": "ActionList", "actions": [
                {"type": "ActionWaitSeconds", "seconds": {"global": "Lives"}},
                {"type": "ActionSetGlobal", "name": "Lives", "value": 3},
                {"type": "ActionSetActive", "target": {"object": "Door"}, "active": false}]},
            {"type": "TriggerOnStart"}]}
    ]})"));
    // The wait cannot read its length, yet it must not hold the list up: the door has to be off
    // within these two frames.
    engine.RunFrames(2);
    EXPECT_FALSE(Find("Door").ActiveSelf());
    // The lines follow the order of the actions: the failed read by the wait, then the refused
    // write. Writing to an unknown name does not create the variable.
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{
                  "script property: no global variable \"Lives\"",
                  "GlobalVariables: no global variable \"Lives\"; nothing stored"}));
}

}  // namespace
