/*
 * Tests the path from a tap on a screen button to the operation its onClick names. The fixture
 * registers two target components; a test loads a small JSON scene with its own binding, taps at
 * pixels, and reads the calls the target noted down. Bindings are checked by object, component
 * type and operation name during the load, so a wrong name already fails there, with a message
 * that says where.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/TypeBuilder.h"
#include "engine/input/FakePointerScene.h"
#include "engine/input/Input.h"
#include "engine/input/PointerAction.h"
#include "engine/input/ScreenButtonInput.h"
#include "support/TestEngine.h"

namespace {

using Kind = engine::PointerAction::Kind;

// What a scene's button callbacks would be: operations registered for screen buttons.
class ClickTarget : public engine::Component {
public:
    std::vector<std::string> calls;
    void OnClickRetry() { calls.push_back("retry"); }
    void OnClickList() { calls.push_back("list"); }
};

// Adds nothing and is registered without methods of its own, so its operations can be found only
// through Inherits(base).
class ClickTargetChild : public ClickTarget {};

class ScreenButtonInputTest : public ::testing::Test {
protected:
    ScreenButtonInputTest() : input(*engine.Engine().GetSubsystem<engine::Input>()) {
        input.SetPicker(std::make_unique<test::FakePicker>());
        const auto& base = engine.Registry()
                               .AddComponent<ClickTarget>("ClickTarget")
                               .Method("OnClickRetry", &ClickTarget::OnClickRetry)
                               .Method("OnClickList", &ClickTarget::OnClickList)
                               .Record();
        engine.Registry().AddComponent<ClickTargetChild>("ClickTargetChild").Inherits(base);
    }

    // A scene with a "UI" object holding the callbacks and a retry button whose onClick is
    // `binding` (JSON); the button covers pixels 1000..1100 x 400..500 of the 1170 x 540 screen.
    engine::Status Load(const std::string& binding, const std::string& target = "ClickTarget") {
        // The binding is pasted in as raw JSON, so a test can also pass one of the wrong shape.
        // The status is returned unchecked for the test that wants the load to fail. Retry is the
        // second object, hence /objects/1 in the messages.
        return engine.LoadScene(R"({"objects": [
            {"name": "UI", "components": [{"type": ")" +
                                target + R"("}]},
            {"name": "Retry", "components": [{"type": "ScreenButtonInput",
                "rect": [0.8547009, 0.7407407, 0.0854701, 0.1851852],
                "onClick": )" + binding +
                                R"(}]}]})");
    }
    // No move is submitted in between: the up itself carries the second position, and the frame
    // after each action lets the button react.
    void Tap(glm::vec2 down, glm::vec2 up) {
        input.Submit({Kind::Down, 1, down});
        engine.RunFrames(1);
        input.Submit({Kind::Up, 1, up});
        engine.RunFrames(1);
    }
    std::vector<std::string> Calls() {
        // Needs UI to be alive. It also has to find a ClickTargetChild, which is what UI holds in
        // the inheritance test.
        return engine.World().Find("UI")->GetComponent<ClickTarget>()->calls;
    }

    test::TestEngine engine;
    engine::Input& input;
};

const char* kRetry = R"({"object": "UI", "component": "ClickTarget", "call": "OnClickRetry"})";

TEST_F(ScreenButtonInputTest, AReleaseOverTheButtonCallsTheBoundOperation) {
    ASSERT_TRUE(Load(kRetry));
    // Lifting at another point still counts, as both points lie on the button.
    Tap({1050, 450}, {1060, 440});
    EXPECT_EQ(Calls(), std::vector<std::string>{"retry"});
}

TEST_F(ScreenButtonInputTest, SlidingOffBeforeLiftingTakesTheTapBack) {
    ASSERT_TRUE(Load(kRetry));
    Tap({1050, 450}, {600, 200});
    EXPECT_TRUE(Calls().empty());
    // Pressing beside the button and sliding onto it is no click either.
    Tap({600, 200}, {1050, 450});
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ScreenButtonInputTest, AnOperationInheritedFromARegisteredBaseIsFound) {
    ASSERT_TRUE(Load(R"({"object": "UI", "component": "ClickTargetChild", "call": "OnClickList"})",
                     "ClickTargetChild"));
    Tap({1050, 450}, {1050, 450});
    EXPECT_EQ(Calls(), std::vector<std::string>{"list"});
}

TEST_F(ScreenButtonInputTest, AButtonWhoseTargetIsGoneDoesNothing) {
    ASSERT_TRUE(Load(kRetry));
    // UI goes at once, so the tap meets a binding without a target. It must then report itself
    // unbound, and the button must not stay pressed.
    engine.World().DestroyNow(*engine.World().Find("UI"));
    Tap({1050, 450}, {1050, 450});
    auto* button = engine.World().Find("Retry")->GetComponent<engine::ScreenButtonInput>();
    EXPECT_FALSE(button->onClick.IsBound());
    EXPECT_FALSE(button->Pressed());
}

TEST_F(ScreenButtonInputTest, BadBindingsFailTheLoadWithTheFileAndThePlace) {
    struct BadBinding {
        const char* binding;
        const char* message;
    };
    // Messages are compared whole. The place is onClick itself when the binding cannot be
    // resolved, lacks a member or is no object, and goes one level deeper, to /call or /args, for
    // a member of the wrong type or an unknown one.
    const std::vector<BadBinding> cases = {
        {R"({"object": "UI", "component": "ClickTarget", "call": "OnClickRetri"})",
         R"(Test.json /objects/1/components/0/onClick: ClickTarget has no operation)"
         R"( "OnClickRetri" (one of OnClickList, OnClickRetry))"},
        {R"({"object": "Nobody", "component": "ClickTarget", "call": "OnClickRetry"})",
         R"(Test.json /objects/1/components/0/onClick: no object "Nobody" in the scene)"},
        {R"({"object": "UI", "component": "Gate", "call": "OnClickRetry"})",
         R"(Test.json /objects/1/components/0/onClick: unknown component type "Gate")"},
        {R"({"object": "UI", "component": "ScreenButtonInput", "call": "OnClickRetry"})",
         R"(Test.json /objects/1/components/0/onClick: object "UI" has no ScreenButtonInput)"},
        {R"({"object": "UI", "component": "ClickTarget"})",
         R"(Test.json /objects/1/components/0/onClick: missing "call" in {"object": path,)"
         R"( "component": type, "call": operation})"},
        {R"({"object": "UI", "component": "ClickTarget", "call": 3})",
         R"(Test.json /objects/1/components/0/onClick/call: expected an operation name, got 3)"},
        {R"({"object": "UI", "component": "ClickTarget", "call": "OnClickRetry", "args": 1})",
         R"(Test.json /objects/1/components/0/onClick/args: unknown field (one of object,)"
         R"( component, call))"},
        {R"("OnClickRetry")",
         R"(Test.json /objects/1/components/0/onClick: expected {"object": path, "component":)"
         R"( type, "call": operation}, got "OnClickRetry")"},
    };
    for (const BadBinding& testCase : cases) {
        SCOPED_TRACE(testCase.binding);
        EXPECT_EQ(Load(testCase.binding).Message(), testCase.message);
        // A failed load must leave no Retry behind, so a half-built scene would be noticed here.
        EXPECT_EQ(engine.World().Find("Retry"), nullptr);
    }
}

TEST_F(ScreenButtonInputTest, ATinyButtonStillTakesAThumbNineMillimetresWide) {
    // 10 x 10 pixels centred at (600, 300); 9 mm on this 540-pixel-high screen, read as the
    // reference phone's (400 dpi at 1080 px, so 200 dpi here), is 70.87 pixels.
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "UI", "components": [{"type": "ClickTarget"}]},
        {"name": "Tiny", "components": [{"type": "ScreenButtonInput",
            "rect": [0.5085470, 0.5462963, 0.0085470, 0.0185185],
            "onClick": {"object": "UI", "component": "ClickTarget",
                        "call": "OnClickRetry"}}]}]})"));
    // Half of 70.87 is 35.4, so 34 pixels off in both directions is still inside. The point is 48
    // pixels from the centre, which a circle of that width would not reach: the enlarged area is a
    // square.
    Tap({600 + 34, 300 - 34}, {600 + 34, 300 - 34});
    EXPECT_EQ(Calls().size(), 1u);
    // 37 is beyond 35.4, so the count stays at the one click from before.
    Tap({600 + 37, 300}, {600 + 37, 300});
    EXPECT_EQ(Calls().size(), 1u);
}

}  // namespace
