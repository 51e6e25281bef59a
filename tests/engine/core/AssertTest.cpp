/*
 * Checks that misuse of Refs, components, destruction and the log ends the program with a message
 * saying what went wrong, and that the permitted ways to destroy objects from hooks work. The
 * first test walks a table of actions and runs each as a death test in a child process, so the
 * engine in the parent process is left untouched by them. The second runs in the test's own
 * process and follows the outcome through Refs and the world's object count. Where a hook is
 * needed, the fixture attaches the component while its object is inactive, fills in the calls and
 * then activates it.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Ref.h"
#include "support/TestEngine.h"

namespace {

// Runs what a case gives it from its hooks. Built on an inactive object so that the case can set
// the calls before Awake runs.
class Hooked : public engine::Component {
public:
    void Awake() override { Call(onAwake); }
    void Update() override { Call(onUpdate); }
    void OnDestroy() override { Call(onDestroy); }

    std::function<void(Hooked&)> onAwake, onUpdate, onDestroy;

private:
    void Call(const std::function<void(Hooked&)>& call) {
        // A case sets only the hooks it needs, and calling an empty std::function would throw
        // std::bad_function_call.
        if (call)
            call(*this);
    }
};

// Reaches its object while it is being made, before the object has it.
class ReachesEarly : public engine::Component {
public:
    // The constructor runs inside AddComponent, which has no component to attach until the
    // constructor has returned.
    ReachesEarly() { GetTransform().SetLocalPosition({1, 0, 0}); }
};

// MakeHooked is public because the cases call it through an AssertTest&, and a test class derived
// from the fixture has no protected access through a reference to its base.
class AssertTest : public ::testing::Test {
public:
    AssertTest() {
        // The engine may have threads of its own (audio); a fresh process per death is safe.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    // An object with a Hooked component whose calls `setUp` sets, then activated.
    Hooked& MakeHooked(const std::string& name, std::function<void(Hooked&)> setUp,
                       engine::Object* parent = nullptr) {
        engine::Object& object = engine.CreateObject(name, parent);
        object.SetActive(false);
        Hooked& hooked = object.AddComponent<Hooked>();
        setUp(hooked);
        object.SetActive(true);
        return hooked;
    }

    test::TestEngine engine;
};

// One misuse and the text it must die with. The message becomes part of a regular expression, so a
// character special to those would have to be escaped.
struct ProgrammerError {
    const char* what;
    std::function<void(AssertTest&, test::TestEngine&)> act;
    // What the message says went wrong.
    const char* message;
};

TEST_F(AssertTest, ProgrammerErrorsStopTheProgramSayingWhatWentWrong) {
#ifdef NDEBUG
    // GTEST_SKIP returns from the test body, so no case goes on past a check that is not there.
    GTEST_SKIP() << "assertions are compiled out of this build";
#endif
    const ProgrammerError cases[] = {
        {"an empty Ref reached through",
         [](AssertTest&, test::TestEngine&) {
             engine::Ref<engine::Object> nothing;
             nothing->SetName("x");
         },
         "an empty Ref was dereferenced"},
        {"a Ref whose target is gone, dereferenced",
         [](AssertTest&, test::TestEngine& engine) {
             engine::Object& gone = engine.CreateObject("Gone");
             engine::Ref<engine::Object> ref(gone);
             // No hook of this object is running, so it may go at once, which leaves the Ref
             // pointing at nothing.
             engine.World().DestroyNow(gone);
             (*ref).SetName("x");
         },
         "an empty Ref was dereferenced"},
        {"a component reaching its object from its constructor",
         [](AssertTest&, test::TestEngine& engine) {
             engine.CreateObject("Early").AddComponent<ReachesEarly>();
         },
         "a component reached its object before it was attached"},
        {"DestroyNow on its own object from Update",
         [](AssertTest& test, test::TestEngine& engine) {
             test.MakeHooked("Self", [](Hooked& hooked) {
                 hooked.onUpdate = [](Hooked& self) {
                     // The function running here is a member of the component that would be
                     // destroyed along with its object.
                     self.GetObject().GetWorld().DestroyNow(self.GetObject());
                 };
             });
             engine.RunFrames(1);
         },
         "DestroyNow on an object whose hook is running"},
        {"DestroyNow on the parent from a child's Awake",
         [](AssertTest& test, test::TestEngine& engine) {
             engine::Object& parent = engine.CreateObject("Parent");
             test.MakeHooked(
                 "Child",
                 [](Hooked& hooked) {
                     // Awake runs when MakeHooked activates the child, so this case needs no
                     // frame. The parent has no hook running itself; the check has to notice the
                     // one running below it.
                     hooked.onAwake = [](Hooked& self) {
                         engine::Object& up = self.GetTransform().Parent()->GetObject();
                         self.GetObject().GetWorld().DestroyNow(up);
                     };
                 },
                 &parent);
         },
         "DestroyNow on an object whose hook is running"},
        {"DestroyNow on its own object from OnDestroy",
         [](AssertTest& test, test::TestEngine& engine) {
             Hooked& twice = test.MakeHooked("Twice", [](Hooked& hooked) {
                 hooked.onDestroy = [](Hooked& self) {
                     self.GetObject().GetWorld().DestroyNow(self.GetObject());
                 };
             });
             // Destroy only marks the object; OnDestroy, and the DestroyNow inside it, come when
             // the frame ends, hence the RunFrames.
             engine.World().Destroy(twice.GetObject());
             engine.RunFrames(1);
         },
         "DestroyNow on an object whose hook is running"},
        {"a log sink that logs",
         [](AssertTest&, test::TestEngine&) {
             // Without the check the sink's own line would be handed back to the sink, over and
             // over.
             engine::Log::AddSink(
                 [](engine::LogChannel, std::string_view) { engine::Log::Info("echo"); });
             engine::Log::Info("once");
         },
         "a log sink wrote to the log"},
    };
    // In the threadsafe style the child process starts the test anew and runs only the statement
    // due to die, so no case sees objects or sinks left by an earlier one.
    for (const ProgrammerError& c : cases) {
        SCOPED_TRACE(c.what);
        // The message names the file and line of the check and what went wrong.
        EXPECT_DEATH(c.act(*this, engine),
                     std::string("[A-Za-z]+\\.(h|cpp):[0-9]+: assertion failed: ") + c.message);
    }
}

TEST_F(AssertTest, HooksMayDestroyOthersAtOnceAndThemselvesAtTheFrameEnd) {
    engine::World& world = engine.World();
    // Taken before anything is made, so that the last check shows all six objects created below
    // are gone, whatever the test engine made for itself.
    const size_t before = world.ObjectCount();
    engine::Object& parent = engine.CreateObject("Parent");
    engine::Ref<engine::Object> child(engine.CreateObject("Child", &parent));
    engine::Ref<engine::Object> sibling(engine.CreateObject("Sibling"));
    engine::Ref<engine::Object> self;
    int updates = 0;
    MakeHooked("Self", [&](Hooked& hooked) {
        hooked.onUpdate = [&](Hooked& me) {
            ++updates;
            self = &me.GetObject();
            // A child of its own, another object's subtree, and itself by the frame's end.
            world.DestroyNow(*world.Find("Below"));
            // Takes Child along with it, which the Ref to Child shows after the frame.
            world.DestroyNow(parent);
            world.Destroy(me.GetObject());
            EXPECT_TRUE(self) << "still there until the frame ends";
        };
    });
    // Made after Self is active, yet in time: the Update that looks it up does not run before
    // RunFrames.
    engine.CreateObject("Below", world.Find("Self"));
    // Awake running under a parent may still remove a sibling at once.
    MakeHooked(
        "Late",
        [&](Hooked& hooked) { hooked.onAwake = [&](Hooked&) { world.DestroyNow(*sibling); }; },
        world.Find("Self"));

    // No frame has run yet, so Sibling was removed during the Awake of Late itself.
    EXPECT_FALSE(sibling);
    engine.RunFrames(1);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(child);
    EXPECT_FALSE(self);
    // Late was never destroyed by name; it went as a child of Self.
    EXPECT_EQ(world.ObjectCount(), before);
}

}  // namespace
