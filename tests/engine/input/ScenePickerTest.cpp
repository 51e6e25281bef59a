/*
 * Checks picking in a loaded scene: a pixel becomes a ray from the main camera, and the nearest
 * collider that stops rays gets the pointer. Tests find most of their pixels by projecting world
 * points through the same picker, tap there, and read the log the recorders share. They also cover
 * the changes that must make a resting finger look again, scripted input that names objects by
 * path, and a screen button lying over a box.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/TypeBuilder.h"
#include "engine/input/FakePointerScene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/PointerAction.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ScreenButton.h"
#include "engine/scene/Object.h"
#include "support/TestEngine.h"

namespace {

using Kind = engine::PointerAction::Kind;

class Counter : public engine::Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

// The real picker: the main camera at z = -20 looking along +z, physics rays. Along the centre
// line stand, from the camera on: an invisible trigger, a box on the "Ignore Raycast" layer, the
// small Near box and the large Far box.
class ScenePickerTest : public ::testing::Test {
protected:
    ScenePickerTest() : input(*engine.Engine().GetSubsystem<engine::Input>()) {
        engine::Status status = engine.LoadScene(R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20],
             "components": [{"type": "Camera", "fieldOfView": 30}]},
            {"name": "Trigger", "position": [0, 0, -5],
             "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}]},
            {"name": "Ghost", "layer": "Ignore Raycast", "position": [0, 0, -8],
             "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
            {"name": "Near", "position": [0, 0, -2],
             "components": [{"type": "BoxCollider"}]},
            {"name": "Far", "position": [0, 0, 2],
             "components": [{"type": "BoxCollider", "size": [3, 3, 3]}],
             "children": [{"name": "Panel", "position": [0, 0, -1.5]}]}]})");
        // An expectation and not an assertion, since the ASSERT_ macros return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(status) << status.Message();
        // Trigger and Ghost record as well, so a ray that stopped at one of them would show in the
        // log.
        for (const char* name : {"Trigger", "Ghost", "Near", "Far"})
            engine.World().Find(name)->AddComponent<test::PointerRecorder>().log = &log;
    }
    glm::vec2 ScreenPointOf(glm::vec3 world) { return *input.Picker().WorldToScreen(world); }
    // Down and up are both submitted before the frame runs, so one frame has to deliver enter,
    // down, up and exit in that order.
    void Tap(glm::vec2 position) {
        input.Submit({Kind::Down, 1, position});
        input.Submit({Kind::Up, 1, position});
        engine.RunFrames(1);
    }

    test::TestEngine engine;
    engine::Input& input;
    std::vector<std::string> log;
};

TEST_F(ScenePickerTest, TheNearestColliderAlongTheCameraRayGetsThePointer) {
    EXPECT_EQ(input.ScreenSize(), glm::vec2(1170, 540));
    glm::vec2 centre = ScreenPointOf({0, 0, 0});
    EXPECT_NEAR(centre.x, 585.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 270.0f, 1e-3f);
    Tap(centre);
    // Beside Near, Far's face is the first thing the ray meets.
    Tap(ScreenPointOf({1.0f, 0.0f, 0.5f}));
    // For the second tap the ray from (0, 0, -20) through (1, 0, 0.5) is at x = 0.85 by the depth
    // of Near's front, past its edge at 0.5, while Far reaches to x = 1.5.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Near enter 1", "Near down 1", "Near up 1", "Near exit 1",
                                        "Far enter 1", "Far down 1", "Far up 1", "Far exit 1"}));
    auto* near = engine.World().Find("Near")->GetComponent<test::PointerRecorder>();
    // Near is one unit deep around z = -2, so its front is at -2.5, which is 17.5 units from the
    // camera at -20.
    EXPECT_NEAR(near->lastDown.hitDistance, 17.5f, 1e-3f);
    EXPECT_NEAR(near->lastDown.worldPoint.z, -2.5f, 1e-3f);
}

TEST_F(ScenePickerTest, TriggersStopThePointerOnlyWhenAsked) {
    // Ghost, at z -9 to -7, is nearer to the camera than Trigger, whose front is at -6. It is
    // still passed: the switch concerns triggers and not the ignored layer.
    input.SetRaysHitTriggers(true);
    Tap(ScreenPointOf({0, 0, 0}));
    EXPECT_EQ(log, (std::vector<std::string>{"Trigger enter 1", "Trigger down 1", "Trigger up 1",
                                             "Trigger exit 1"}));
}

// A held finger is not picked for again while nothing in the world changes, so every change
// that can alter what is under it must be seen: each step below changes one thing and the
// finger's hover follows in the next frame; frames that change nothing send nothing.
TEST_F(ScenePickerTest, AStillFingerFollowsEveryChangeOfWhatIsUnderIt) {
    auto& physics = *engine.Engine().GetSubsystem<engine::PhysicsWorld>();
    engine::Object& near = *engine.World().Find("Near");
    engine::Object& far = *engine.World().Find("Far");
    auto& nearBox = *near.GetComponent<engine::BoxCollider>();
    input.Submit({Kind::Down, 1, ScreenPointOf({0, 0, 0})});
    engine.RunFrames(1);
    struct Change {
        const char* name;
        std::function<void()> apply;
        std::vector<std::string> then;
    };
    // The changes build on each other. From "Near made a trigger" on, Near stays one, which is why
    // Far and not Near is found once triggers are passed again.
    const std::vector<Change> changes = {
        {"Near moved aside",
         [&] {
             near.GetTransform().SetPosition({5, 0, -2});
         },
         {"Near exit 1", "Far enter 1"}},
        {"Near moved back",
         [&] {
             near.GetTransform().SetPosition({0, 0, -2});
         },
         {"Far exit 1", "Near enter 1"}},
        {"Near's collider disabled",
         [&] { nearBox.SetEnabled(false); },
         {"Near exit 1", "Far enter 1"}},
        {"Near's collider enabled",
         [&] { nearBox.SetEnabled(true); },
         {"Far exit 1", "Near enter 1"}},
        {"Near made a trigger",
         [&] {
             nearBox.isTrigger = true;
             // isTrigger is written as a plain field, so the collider has to be told of the
             // change.
             nearBox.FieldsChanged();
         },
         {"Near exit 1", "Far enter 1"}},
        {"Triggers caught by rays",
         [&] { input.SetRaysHitTriggers(true); },
         {"Far exit 1", "Trigger enter 1"}},
        {"Triggers passed again",
         [&] { input.SetRaysHitTriggers(false); },
         {"Trigger exit 1", "Far enter 1"}},
        {"Far put on the layer rays pass", [&] { far.SetLayer(2); }, {"Far exit 1"}},
        {"Far back on its layer", [&] { far.SetLayer(0); }, {"Far enter 1"}},
        {"the camera turned away",
         [&] {
             // A quarter turn about y makes the camera look along the x axis, where nothing
             // stands, so an exit comes without an enter.
             engine.World().Find("Camera")->GetTransform().SetRotation(
                 glm::quat(glm::vec3(0, glm::radians(90.0f), 0)));
         },
         {"Far exit 1"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        log.clear();
        change.apply();
        engine.RunFrames(1);
        EXPECT_EQ(log, change.then);
        log.clear();
        // Read after the frame that handled the change, so that just the three idle frames are
        // measured.
        uint64_t still = physics.ChangeCount();
        engine.RunFrames(3);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(physics.ChangeCount(), still) << "a world that stands still changes nothing";
    }
}

TEST_F(ScenePickerTest, AnInputFileTargetIsPressedWhereTheCameraShowsIt) {
    engine::InputScript script;
    ASSERT_TRUE(engine::InputScript::LoadText(R"([
        {"time": 0, "action": "press", "target": "Far/Panel"},
        {"time": 0.1, "action": "release", "target": "Far/Panel"},
        {"time": 0.2, "action": "press", "target": "Near"}])",
                                              "s.json", script));
    // Panel has no collider; it sits on Far's front face as a point to aim at. The move after
    // loading puts it at (3, 0, 0.5), clear of Near. A press aimed at its old place, (0, 0, 0.5),
    // would hit Near, which stands before it.
    engine.World().Find("Far")->GetTransform().SetPosition({3, 0, 2});
    input.Play(std::move(script));
    // Long enough to pass the last action at 0.2 seconds. That press has no release, so the log
    // ends with a down.
    engine.RunFrames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"Far enter 1", "Far down 1", "Far up 1", "Far exit 1",
                                             "Near enter 1", "Near down 1"}));
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(ScenePickerTest, AScreenButtonDrawnOverTheBoxTakesTheTapAndClicks) {
    // Registered before the load, because the scene names the type and onClick names the method by
    // these strings.
    engine.Registry().AddComponent<Counter>("Counter").Method("Count", &Counter::Count);
    // 200 x 200 reference pixels at the centre: 100 x 100 on this half-size screen, in front of
    // the middle of Near (173 pixels across).
    engine::Status status = engine.LoadScene(R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -20],
         "components": [{"type": "Camera", "fieldOfView": 30}]},
        {"name": "Near", "position": [0, 0, -2],
         "components": [{"type": "BoxCollider", "size": [3, 3, 1]}]},
        {"name": "UI", "components": [{"type": "Counter"}]},
        {"name": "Button", "components": [
            {"type": "ScreenButton", "anchor": "center", "offset": [0, 0], "size": [200, 200]},
            {"type": "ScreenButtonInput",
             "onClick": {"object": "UI", "component": "Counter", "call": "Count"}}]}]})");
    ASSERT_TRUE(status) << status.Message();
    engine.World().Find("Near")->AddComponent<test::PointerRecorder>().log = &log;
    auto& drawn = *engine.World().Find("Button")->GetComponent<engine::ScreenButton>();
    auto& counter = *engine.World().Find("UI")->GetComponent<Counter>();

    // The button covers x 535 to 635 and y 220 to 320, so this point is just inside its corner and
    // over Near too. Down and up take a frame each, so that the pressed look can be seen in
    // between.
    input.Submit({Kind::Down, 1, {630, 310}});
    engine.RunFrames(1);
    EXPECT_TRUE(drawn.PressedLook());
    input.Submit({Kind::Up, 1, {630, 310}});
    engine.RunFrames(1);
    EXPECT_FALSE(drawn.PressedLook());
    EXPECT_EQ(counter.clicks, 1);

    // Greyed out it still shields the box, but does not click.
    drawn.interactable = false;
    Tap({585, 270});
    EXPECT_EQ(counter.clicks, 1);
    // Just outside it, the box is under the finger again.
    Tap({585, 270 + 60});
    // The log runs through the whole test, so these four lines, which come from the last tap at y
    // = 330, also show that the taps on the button did not reach Near.
    EXPECT_EQ(
        log, (std::vector<std::string>{"Near enter 1", "Near down 1", "Near up 1", "Near exit 1"}));
}

}  // namespace
