/*
 * Covers scripts of timed pointer input from their JSON text to the events that objects receive.
 * The loading tests check the exact message for each kind of bad text, that a failed load leaves
 * the earlier script in place, and the order of the loaded events. The playing tests hand a script
 * to Input, run frames and read what recorder components saw. They use a fake picker that maps
 * world x and y straight to pixels, so expected positions can be worked out by hand.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/FakePointerScene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

// A script text and the whole message it must be refused with, compared exactly and not as a part.
struct BadScript {
    const char* text;
    const char* message;
};

TEST(InputScriptTest, BadFilesAreRefusedWithTheFileAndThePlace) {
    // Ends in a comma so that it can be joined to a following event.
    const std::string valid = R"({"time": 0, "action": "press", "target": "A"},)";
    // Places are counted from 0, so "/3/action" is the action of the fourth event. The last cases
    // but one fail in the JSON parser and give a line and column instead: 1e400 is above the
    // largest double, about 1.8e308, and column 11 is where that number begins. In the nested case
    // the outer list and the event are levels 1 and 2 and the bracket at column 43 is level 3, so
    // level 65, the first one too deep, opens at column 105.
    const std::vector<BadScript> cases = {
        {R"([{"time": 0, "action": "press", "target": "A"},
            {"time": 0.5, "action": "release", "target": "A"},
            {"time": 1, "action": "move", "screen": [0.5, 0.5]},
            {"time": 2, "action": "tap", "target": "A"}])",
         R"(solutions/Level1.json /3/action: expected "press", "release" or "move", got "tap")"},
        {R"({"time": 1})",
         R"(solutions/Level1.json /: expected a list of input events, got {"time":1})"},
        {R"([3])",
         R"(solutions/Level1.json /0: expected an input event {"time", "action", "target" or)"
         R"( "screen"}, got 3)"},
        {R"([{"action": "press", "target": "A"}])",
         R"(solutions/Level1.json /0: missing "time" (seconds from the start of the run))"},
        {R"([{"time": "1", "action": "press", "target": "A"}])",
         R"(solutions/Level1.json /0/time: expected a number of seconds, got "1")"},
        {R"([{"time": -0.5, "action": "press", "target": "A"}])",
         R"(solutions/Level1.json /0/time: expected a time of 0 or more seconds, got -0.5)"},
        {R"([{"time": 1, "target": "A"}])",
         R"(solutions/Level1.json /0: missing "action" ("press", "release" or "move"))"},
        {R"([{"time": 1, "action": 2, "target": "A"}])",
         R"(solutions/Level1.json /0/action: expected "press", "release" or "move", got 2)"},
        {R"([{"time": 1, "action": "press", "target": "A", "screen": [0, 0]}])",
         R"(solutions/Level1.json /0: expected either "target" or "screen", not both)"},
        {R"([{"time": 1, "action": "press"}])",
         R"(solutions/Level1.json /0: missing "target" (an object path) or "screen" ([x, y])"
         R"( from 0 to 1))"},
        {R"([{"time": 1, "action": "move", "target": ""}])",
         R"(solutions/Level1.json /0/target: expected an object path, got "")"},
        {R"([{"time": 1, "action": "press", "screen": [0.5]}])",
         R"(solutions/Level1.json /0/screen: expected [x, y] from 0 to 1, got [0.5])"},
        {R"([{"time": 1, "action": "press", "screen": [0.5, 1.5]}])",
         R"(solutions/Level1.json /0/screen/1: expected a number from 0 to 1, got 1.5)"},
        {R"([{"time": 1, "action": "press", "screen": ["left", 0]}])",
         R"(solutions/Level1.json /0/screen/0: expected a number from 0 to 1, got "left")"},
        {R"([{"time": 1, "action": "press", "target": "A", "pointer": -1}])",
         R"(solutions/Level1.json /0/pointer: expected a pointer id (0 for the mouse, 1 or more)"
         R"( for fingers), got -1)"},
        {R"([{"time": 1, "action": "press", "target": "A", "pointer": 1.5}])",
         R"(solutions/Level1.json /0/pointer: expected a pointer id (0 for the mouse, 1 or more)"
         R"( for fingers), got 1.5)"},
        {R"([{"time": 1e400, "action": "press", "target": "A"}])",
         R"(solutions/Level1.json: malformed JSON at line 1, column 11: a number beyond the range)"
         R"( of a double ('1e400'))"},
        {R"([{"time": 1, "action": "press", "screen": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[)"
         R"([[[[[[[[[[[[[[[[[[[[[0]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}])",
         R"(solutions/Level1.json: malformed JSON at line 1, column 105: nested deeper than 64)"
         R"( lists and objects)"},
        {R"([{"time": 1, "action": "press", "taget": "A"}])",
         R"(solutions/Level1.json /0/taget: unknown field (one of time, action, target, screen,)"
         R"( pointer))"},
    };
    for (const BadScript& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        engine::InputScript script;
        // Loads two good events first, dropping the comma after the second, so that there is
        // something for the refused load to spoil.
        ASSERT_TRUE(engine::InputScript::LoadText(
            "[" + valid + valid.substr(0, valid.size() - 1) + "]", "keep.json", script));
        engine::Status status =
            engine::InputScript::LoadText(testCase.text, "solutions/Level1.json", script);
        EXPECT_EQ(status.Message(), testCase.message);
        // A refused file leaves what was there.
        EXPECT_EQ(script.File(), "keep.json");
        // The bad texts hold one or four events, or none, so a count of 2 can only be the script
        // loaded before.
        EXPECT_EQ(script.Events().size(), 2u);
    }
}

TEST(InputScriptTest, FilesThatCannotBeReadSayWhy) {
    engine::InputScript script;
    EXPECT_EQ(engine::InputScript::LoadFile("/nonexistent/Level1.json", script).Message(),
              "/nonexistent/Level1.json: no such file");
    test::TempAssets files;
    // The colon after "action" is missing. On the second line "press" takes up columns 12 to 18,
    // and the error is placed at its closing quote.
    files.Write("broken.json", "[{\"time\": 1,\n  \"action\" \"press\"}]");
    std::string message =
        engine::InputScript::LoadFile(files.Dir() + "/broken.json", script).Message();
    // rfind from position 0 finds the text only at the very start, so this checks the beginning of
    // the message and leaves the parser's wording after the column free.
    EXPECT_EQ(message.rfind(files.Dir() + "/broken.json: malformed JSON at line 2, column 18", 0),
              0u)
        << message;
}

TEST(InputScriptTest, EventsAreOrderedByTimeKeepingFileOrderForEqualTimes) {
    engine::InputScript script;
    // The release gives neither target nor screen, which a release may do, and two of the events
    // leave out the pointer.
    ASSERT_TRUE(engine::InputScript::LoadText(R"([
        {"time": 2, "action": "release"},
        {"time": 1, "action": "press", "target": "B", "pointer": 3},
        {"time": 1, "action": "move", "screen": [1, 0]}])",
                                              "s.json", script));
    ASSERT_EQ(script.Events().size(), 3u);
    // The press and the move share time 1 and keep their file order, so the result is press, move,
    // release.
    EXPECT_EQ(script.Events()[0].target, "B");
    EXPECT_EQ(script.Events()[0].pointerId, 3);
    EXPECT_EQ(script.Events()[1].screen, glm::vec2(1, 0));
    // An event that names no pointer gets 1, the first finger, and not 0, the mouse.
    EXPECT_EQ(script.Events()[1].pointerId, 1);
    EXPECT_EQ(script.Events()[2].action, engine::InputScript::Action::Release);
    // Still the place in the file after sorting, so that messages at play time point to the right
    // entry.
    EXPECT_EQ(script.Events()[2].where, "/0");
}

TEST(InputScriptTest, AnEventFiresAtTheFirstFrameWhoseTimeHasReachedIt) {
    // An event time and the frame whose number the recorder must have noted for the press.
    struct Timing {
        double time;
        int64_t frame;
    };
    // Frames are 1/60 s: frame 3 ends at exactly 0.05 s.
    for (Timing timing : {Timing{0.0, 1}, Timing{0.05, 3}, Timing{0.0501, 4}, Timing{1.0, 60}}) {
        SCOPED_TRACE(timing.time);
        // A new engine for each timing, so that frames are counted from 0 again.
        test::TestEngine fresh;
        auto& freshInput = *fresh.Engine().GetSubsystem<engine::Input>();
        freshInput.SetPicker(std::make_unique<test::FakePicker>());
        engine::Object& target = fresh.CreateObject("Target");
        target.GetTransform().SetPosition({100, 100, 5});
        target.AddComponent<test::FakeCollider>();
        auto& recorder = target.AddComponent<test::PointerRecorder>();
        engine::InputScript script;
        // to_string keeps six decimals, enough to hold 0.0501 apart from 0.05.
        ASSERT_TRUE(
            engine::InputScript::LoadText(R"([{"time": )" + std::to_string(timing.time) +
                                              R"(, "action": "press", "target": "Target"}])",
                                          "s.json", script));
        freshInput.Play(std::move(script));
        fresh.RunFrames(70);
        // The recorder's downFrame starts at 0, so a press that never came fails here too.
        EXPECT_EQ(recorder.downFrame, timing.frame);
    }
}

// A scene with a small button in front of a backdrop that fills the screen, both writing to one
// log. A press that misses the button therefore lands on the backdrop and shows in the log.
class InputScriptPlayTest : public ::testing::Test {
protected:
    InputScriptPlayTest() : input(*engine.Engine().GetSubsystem<engine::Input>()) {
        input.SetPicker(std::make_unique<test::FakePicker>());
        engine::Object& geometry = engine.CreateObject("Geometry");
        button = &Add(engine.CreateObject("Button", &geometry), {200, 120, 5});
        // Centred on the 1170 x 540 screen, a half size of 600 reaches from -15 to 1185 across and
        // from -330 to 870 down. At depth 50 it lies behind the button's 5, so the button wins
        // where they overlap.
        Add(engine.CreateObject("Backdrop"), {585, 270, 50})
            .GetComponent<test::FakeCollider>()
            ->halfSize = 600;
    }
    // Sets up the object and returns it, so that the caller can keep or adjust it.
    engine::Object& Add(engine::Object& object, glm::vec3 position) {
        object.GetTransform().SetPosition(position);
        object.AddComponent<test::FakeCollider>();
        object.AddComponent<test::PointerRecorder>().log = &log;
        return object;
    }
    // ASSERT_TRUE returns from this helper only, so after a failed load the test carries on with
    // no script playing.
    void Play(const std::string& text) {
        engine::InputScript script;
        engine::Status status = engine::InputScript::LoadText(text, "s.json", script);
        ASSERT_TRUE(status) << status.Message();
        input.Play(std::move(script));
    }
    // The name must be that of an object that went through Add, since neither lookup is checked
    // for null.
    test::PointerRecorder& Recorder(const char* name) {
        return *engine.World().Find(name)->GetComponent<test::PointerRecorder>();
    }

    // Has to be declared before input, which the constructor fetches from it.
    test::TestEngine engine;
    engine::Input& input;
    engine::Object* button = nullptr;
    std::vector<std::string> log;
};

TEST_F(InputScriptPlayTest, TargetsAreAimedAtTheirProjectedPositionAndScreenPointsScaled) {
    Play(R"([
        {"time": 0, "action": "press", "target": "Geometry/Button"},
        {"time": 0.1, "action": "release", "screen": [0.5, 0.25]},
        {"time": 0.2, "action": "press", "screen": [0.5, 0.25], "pointer": 2},
        {"time": 0.3, "action": "release", "pointer": 2}])");
    // Moved after Play but before a frame has run, to show that a target is looked up when its
    // event fires and not when the script is loaded.
    button->GetTransform().SetPosition({210, 130, 5});
    engine.RunFrames(30);
    // Aimed where the button was when the press fired (it moved before the first frame).
    EXPECT_EQ(Recorder("Button").lastDown.position, glm::vec2(210, 130));
    // (0.5, 0.25) of 1170 x 540 is (585, 135). That is far outside the button, yet the button gets
    // the release because the press began on it.
    EXPECT_EQ(Recorder("Button").lastUp.position, glm::vec2(585, 135));
    EXPECT_EQ(Recorder("Backdrop").lastDown.position, glm::vec2(585, 135));
    // The last release names no place, so it happens where pointer 2 already was.
    EXPECT_EQ(Recorder("Backdrop").lastUp.position, glm::vec2(585, 135));
    // Pointer 1 never enters the backdrop, though it is released above it: it leaves the button
    // and is done.
    EXPECT_EQ(log, (std::vector<std::string>{"Button enter 1", "Button down 1", "Button up 1",
                                             "Button exit 1", "Backdrop enter 2", "Backdrop down 2",
                                             "Backdrop up 2", "Backdrop exit 2"}));
    // The last event is at 0.3 s and 30 frames make 0.5 s, so the script has run out.
    EXPECT_FALSE(input.ScriptPlaying());
}

TEST_F(InputScriptPlayTest, TargetsThatCannotBeAimedAtAreReportedAndSkipped) {
    // The picker gives pixel x = 2000 for this, beyond the screen's width of 1170.
    engine.World().Find("Button")->GetTransform().SetPosition({2000, 100, 5});
    // A depth of -3 is behind the camera, where the picker has no pixel to give. The object needs
    // no collider, as aiming goes by its position.
    engine.CreateObject("Behind").GetTransform().SetPosition({100, 100, -3});
    Play(R"([
        {"time": 0, "action": "press", "target": "Geometry/Nothing"},
        {"time": 0, "action": "press", "target": "Geometry/Button", "pointer": 2},
        {"time": 0, "action": "press", "target": "Behind", "pointer": 3},
        {"time": 0.5, "action": "release", "target": "Geometry/Nothing"}])");
    // 40 frames make 0.67 s, which takes in the release at 0.5 s.
    engine.RunFrames(40);
    // Each failed event is reported by its place in the script, and one failure does not keep the
    // later events from being tried.
    EXPECT_EQ(engine.Log().ErrorLines(),
              (std::vector<std::string>{
                  R"(s.json /0/target: no object "Geometry/Nothing")",
                  R"(s.json /1/target: "Geometry/Button" is not in view of the main camera)",
                  R"(s.json /2/target: "Behind" is not in view of the main camera)",
                  R"(s.json /3/target: no object "Geometry/Nothing")"}));
    // The backdrop covers the whole screen, so a skipped press sent to some other point on it
    // would have been recorded.
    EXPECT_TRUE(log.empty());
}

}  // namespace
