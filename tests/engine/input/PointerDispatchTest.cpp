/*
 * Plays scripted pointer actions against a small fake scene and checks which objects are told of
 * them, and in which order. Steps go in through Input::Submit, a frame runs, a fake picker answers
 * what lies under the pixel, and the handlers append lines such as "Near down 1" to one log shared
 * by the fixture, so the order across objects is checked too. Some tests instead attach functions
 * to Input's own press and release events, or read the last event a handler stored.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/FakePointerScene.h"
#include "engine/input/Input.h"
#include "engine/input/PointerAction.h"
#include "engine/input/ScreenButtonInput.h"
#include "support/TestEngine.h"

namespace {

using Kind = engine::PointerAction::Kind;

// One action, placed in pixels of the 1170 x 540 screen. Pointer 0 plays the mouse, which can
// hover unpressed; higher numbers play fingers.
struct Step {
    Kind kind;
    int pointer;
    float x, y;
};

// The lines must come in exactly this order and number; an empty list means that no handler may be
// told anything.
struct DispatchCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

// Pixels where things are under the fake camera (see FakePicker):
//   (100, 100) Near (depth 5) in front of Far (depth 10); (140, 100) only Far
//   (300, 100) Knob, a handler-less child of Parent
//   (500, 100) Plain, a collider with no handler anywhere
//   (700, 300) a screen button in front of Under
//   (900, 450) nothing
class PointerDispatchTest : public ::testing::Test {
protected:
    PointerDispatchTest() : input(*engine.Engine().GetSubsystem<engine::Input>()) {
        input.SetPicker(std::make_unique<test::FakePicker>());
        Collider(Handler(engine.CreateObject("Near")), {100, 100, 5}, 20);
        // Far spans x 70 to 150 and Near 80 to 120, so pixel 140 is past Near's edge and still on
        // Far.
        Collider(Handler(engine.CreateObject("Far")), {110, 100, 10}, 40);
        engine::Object& parent = Handler(engine.CreateObject("Parent"));
        // The collider is on the child and the handler on the parent, so a hit on Knob can be
        // answered only by looking up the chain.
        Collider(engine.CreateObject("Knob", &parent), {300, 100, 5}, 20);
        Collider(engine.CreateObject("Plain"), {500, 100, 5}, 20);
        Collider(Handler(engine.CreateObject("Under")), {700, 300, 5}, 40);
        engine::Object& button = Handler(engine.CreateObject("Button"));
        // Fractions of the screen that come to x 650 to 750 and y 250 to 350, a 100-pixel square
        // centred on (700, 300) like Under.
        button.AddComponent<engine::ScreenButtonInput>().rect = {650.0f / 1170, 250.0f / 540,
                                                                 100.0f / 1170, 100.0f / 540};
    }

    engine::Object& Handler(engine::Object& object) {
        object.AddComponent<test::PointerRecorder>().log = &log;
        return object;
    }
    // The z of the position is the depth by which the nearest collider is chosen: Near at 5 wins
    // over Far at 10 where both are hit.
    void Collider(engine::Object& object, glm::vec3 position, float halfSize) {
        object.GetTransform().SetPosition(position);
        object.AddComponent<test::FakeCollider>().halfSize = halfSize;
    }
    // Each step gets a frame of its own, so hover changes and drags are settled before the next
    // action arrives.
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            input.Submit({step.kind, step.pointer, {step.x, step.y}});
            engine.RunFrames(1);
        }
    }

    // Declared before input, which the constructor binds to a subsystem of this engine; members
    // are initialised in the order of declaration.
    test::TestEngine engine;
    engine::Input& input;
    std::vector<std::string> log;
};

// The cases share one scene, so each has to leave no finger down: a pointer still pressed would
// turn the next case's down into an ignored second one.
TEST_F(PointerDispatchTest, DispatchTable) {
    const std::vector<DispatchCase> cases = {
        {"a screen control takes the pointer before the 3D object behind it",
         {{Kind::Down, 1, 700, 300}, {Kind::Up, 1, 700, 300}},
         {"Button enter 1", "Button down 1", "Button up 1", "Button exit 1"}},
        {"the nearest of two colliders gets the down",
         {{Kind::Down, 1, 100, 100}, {Kind::Up, 1, 100, 100}},
         {"Near enter 1", "Near down 1", "Near up 1", "Near exit 1"}},
        {"the farther collider where only it lies under the pointer",
         {{Kind::Down, 1, 140, 100}, {Kind::Up, 1, 140, 100}},
         {"Far enter 1", "Far down 1", "Far up 1", "Far exit 1"}},
        {"a collider without a handler passes the pointer to its parent's handler",
         {{Kind::Down, 1, 300, 100}, {Kind::Up, 1, 300, 100}},
         {"Parent enter 1", "Parent down 1", "Parent up 1", "Parent exit 1"}},
        {"a collider with no handler up its chain stops the pointer",
         {{Kind::Down, 1, 500, 100}, {Kind::Up, 1, 500, 100}},
         {}},
        {"drags and the up go to the pressed object after the pointer moved over another",
         {{Kind::Down, 1, 100, 100},
          {Kind::Move, 1, 300, 100},
          {Kind::Move, 1, 900, 450},
          {Kind::Up, 1, 300, 100}},
         {"Near enter 1", "Near down 1", "Near exit 1", "Parent enter 1", "Near drag 1",
          "Parent exit 1", "Near drag 1", "Near up 1"}},
        {"the mouse's enter and exit follow what is under it, pressed or not",
         {{Kind::Move, 0, 100, 100},
          {Kind::Move, 0, 140, 100},
          {Kind::Down, 0, 140, 100},
          {Kind::Move, 0, 300, 100},
          {Kind::Up, 0, 300, 100},
          {Kind::Leave, 0, 0, 0}},
         {"Near enter 0", "Near exit 0", "Far enter 0", "Far down 0", "Far exit 0",
          "Parent enter 0", "Far drag 0", "Far up 0", "Parent exit 0"}},
        {"two pointers at once each keep their own object",
         {{Kind::Down, 1, 100, 100},
          {Kind::Down, 2, 300, 100},
          {Kind::Up, 1, 300, 100},
          {Kind::Up, 2, 100, 100}},
         {"Near enter 1", "Near down 1", "Parent enter 2", "Parent down 2", "Near up 1",
          "Near exit 1", "Parent up 2", "Parent exit 2"}},
        {"a second down of a pointer that is already down is ignored",
         {{Kind::Down, 1, 100, 100}, {Kind::Down, 1, 300, 100}, {Kind::Up, 1, 100, 100}},
         {"Near enter 1", "Near down 1", "Near up 1", "Near exit 1"}},
        {"downs outside the window and ups and moves of unknown pointers are ignored",
         {{Kind::Down, 1, -1, 100},
          {Kind::Down, 1, 100, 541},
          {Kind::Up, 7, 100, 100},
          {Kind::Move, 9, 100, 100},
          {Kind::Leave, 4, 0, 0}},
         {}},
    };
    for (const DispatchCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        log.clear();
        Run(testCase.steps);
        EXPECT_EQ(log, testCase.expected);
        // Every case ends with its pointers lifted and the mouse gone.
        input.Submit({Kind::Leave, 0, {}});
        engine.RunFrames(1);
    }
}

// A release is told with the object that took the press, wherever the finger lifts. Pointer 2 goes
// down on nothing and lifts over Near, and is still told with nothing.
TEST_F(PointerDispatchTest, PressesAndReleasesAreToldWithTheObjectThatTookThem) {
    std::vector<std::string> told;
    auto note = [&told](const char* what) {
        return [&told, what](const engine::PointerEvent& event, engine::Object* object) {
            // The object is null when the press landed on nothing, hence the check before Name().
            told.push_back(std::string(what) + " " + (object ? object->Name() : "nothing") + " " +
                           std::to_string(event.pointerId));
        };
    };
    input.pointerPressed.AttachFunction(this, 0, note("pressed"));
    input.pointerReleased.AttachFunction(this, 1, note("released"));
    Run({{Kind::Down, 1, 100, 100},
         {Kind::Down, 2, 900, 450},
         {Kind::Up, 2, 100, 100},
         {Kind::Up, 1, 900, 450}});
    EXPECT_EQ(told, (std::vector<std::string>{"pressed Near 1", "pressed nothing 2",
                                              "released nothing 2", "released Near 1"}));
    // The functions refer to the local list, while input belongs to the fixture and outlives it.
    input.pointerPressed.DetachFunction(this, 0);
    input.pointerReleased.DetachFunction(this, 1);
}

TEST_F(PointerDispatchTest, AnObjectMovingUnderAStillPointerSendsExitAndEnter) {
    Run({{Kind::Move, 0, 100, 100}});
    engine::Object* near = engine.World().Find("Near");
    // Only the object moves and no action is submitted, so the frame itself has to look again at
    // what is under the mouse.
    near->GetTransform().SetPosition({800, 100, 5});
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Near enter 0", "Near exit 0", "Far enter 0"}));
}

TEST_F(PointerDispatchTest, APressedObjectDestroyedBeforeTheUpGetsNothingMore) {
    Run({{Kind::Down, 1, 100, 100}});
    engine.World().Destroy(*engine.World().Find("Near"));
    // Near blocks the ray until the end of the frame that deletes it.
    engine.RunFrames(2);
    // Far gets an exit as the finger lifts, but no up, because the down did not go to it.
    Run({{Kind::Up, 1, 100, 100}});
    // Far was behind Near; once Near is gone the still finger is over Far.
    EXPECT_EQ(log, (std::vector<std::string>{"Near enter 1", "Near down 1", "Far enter 1",
                                             "Far exit 1"}));
    EXPECT_FALSE(input.IsPressed(1));
}

TEST_F(PointerDispatchTest, ADisabledHandlerIsSkippedForTheNextOneUpTheChain) {
    engine::Object& knob = *engine.World().FindPath("Parent/Knob");
    auto& own = knob.AddComponent<test::PointerRecorder>();
    own.log = &log;
    own.SetEnabled(false);
    Run({{Kind::Down, 1, 300, 100}, {Kind::Up, 1, 300, 100}});
    EXPECT_EQ(log, (std::vector<std::string>{"Parent enter 1", "Parent down 1", "Parent up 1",
                                             "Parent exit 1"}));
}

// The mouse hovers over Far unpressed and is left alone: no "Far exit 0" appears. The two fingers
// get an up and then an exit, as if they had lifted where they were.
TEST_F(PointerDispatchTest, LosingFocusLetsGoOfEveryPressedPointer) {
    Run({{Kind::Move, 0, 140, 100}, {Kind::Down, 1, 100, 100}, {Kind::Down, 2, 300, 100}});
    log.clear();
    input.ReleaseAllPointers();
    engine.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Near up 1", "Near exit 1", "Parent up 2",
                                             "Parent exit 2"}));
    EXPECT_FALSE(input.IsPressed(1));
    EXPECT_FALSE(input.IsPressed(2));
}

TEST_F(PointerDispatchTest, OnlyDownsOnObjectsOfTheSceneAreToldAsScenePresses) {
    std::vector<std::string> told;
    input.scenePressed.AttachFunction(
        this, 0, [&told](engine::Object& object) { told.push_back(object.Name()); });
    // The screen button, Near, the knob (its parent's handler), a collider without a handler,
    // nothing, and the second finger of a tap on Near.
    Run({{Kind::Down, 1, 700, 300},
         {Kind::Up, 1, 700, 300},
         {Kind::Down, 1, 100, 100},
         {Kind::Up, 1, 100, 100},
         {Kind::Down, 1, 300, 100},
         {Kind::Up, 1, 300, 100},
         {Kind::Down, 1, 500, 100},
         {Kind::Up, 1, 500, 100},
         {Kind::Down, 1, 900, 450},
         {Kind::Up, 1, 900, 450},
         {Kind::Down, 2, 100, 100},
         {Kind::Down, 3, 100, 100}});
    // Seven downs give four names. The last two are fingers 2 and 3 on Near, told one by one
    // although the first still holds it.
    EXPECT_EQ(told, (std::vector<std::string>{"Near", "Parent", "Near", "Near"}));
}

TEST_F(PointerDispatchTest, EventsCarryPressAndHitPositions) {
    // Lifting far from Near keeps the two positions of the up event apart: position is where the
    // finger lifted, pressPosition where it went down.
    Run({{Kind::Down, 1, 105, 95}, {Kind::Up, 1, 900, 450}});
    auto* near = engine.World().Find("Near")->GetComponent<test::PointerRecorder>();
    EXPECT_EQ(near->lastDown.position, glm::vec2(105, 95));
    EXPECT_TRUE(near->lastDown.pressed);
    EXPECT_TRUE(near->lastDown.hasWorldPoint);
    EXPECT_FLOAT_EQ(near->lastDown.hitDistance, 5.0f);
    EXPECT_EQ(near->lastUp.position, glm::vec2(900, 450));
    EXPECT_EQ(near->lastUp.pressPosition, glm::vec2(105, 95));
    EXPECT_FALSE(near->lastUp.pressed);
}

}  // namespace
