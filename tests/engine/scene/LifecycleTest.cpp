/*
 * Pins down the order in which the engine calls component hooks, and how destroying and finding
 * objects behave. Recorder components append the hooks they receive to one global list; the tests
 * create objects, run a set number of frames and compare the list with the expected calls. The
 * fixture gives each test a new engine, empties the list and registers three recorder types that
 * differ only in execution order. Creating or activating an object calls hooks at once, so the
 * list is cleared between stages wherever a comparison should cover one stage alone.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Ref.h"
#include "support/TestEngine.h"

namespace {

// Shared by all recorders in the process. The fixture empties it for each test, which also drops
// anything recorded while an earlier engine was torn down.
std::vector<std::string> gCalls;

// Records every hook it receives as "<object>.<hook>".
class Recorder : public engine::Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const char* hook) { gCalls.push_back(GetObject().Name() + "." + hook); }
};

// Same hooks as the base; they are separate types because the execution order is registered per
// type.
class EarlyRecorder : public Recorder {};
class LateRecorder : public Recorder {};

class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() {
        gCalls.clear();
        engine.Registry().AddComponent<Recorder>("Recorder");
        // Lower orders run first and the plain Recorder falls between the two, so a frame reaches
        // EarlyRecorder, Recorder, LateRecorder wherever they stand in the scene.
        engine.Registry().AddComponent<EarlyRecorder>("EarlyRecorder").Order(-10);
        engine.Registry().AddComponent<LateRecorder>("LateRecorder").Order(10);
    }
    // The dot is part of the suffix, so asking for "Update" does not also return "A.FixedUpdate".
    // The calls keep the order in which they were made.
    std::vector<std::string> CallsOf(const std::string& hook) const {
        std::vector<std::string> result;
        for (const std::string& call : gCalls)
            if (call.ends_with("." + hook))
                result.push_back(call);
        return result;
    }
    test::TestEngine engine;
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartsBeforeFirstUpdateInExecutionOrder) {
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "LateRecorder"}]},
        {"name": "B", "components": [{"type": "Recorder"}]},
        {"name": "C", "components": [{"type": "EarlyRecorder"}]}
    ]})"));
    // Awake and OnEnable run inside LoadScene, object by object in scene order. Execution order
    // plays no part yet, or C would come first.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                                "C.Awake", "C.OnEnable"}));
    gCalls.clear();
    engine.RunFrames(1);  // 1/60 s: no fixed step is due yet
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.Start", "B.Start", "A.Start", "C.Update",
                                                "B.Update", "A.Update"}));
    gCalls.clear();
    engine.RunFrames(1);  // 2/60 s: one fixed step runs before Update
    EXPECT_EQ(gCalls, (std::vector<std::string>{"C.FixedUpdate", "B.FixedUpdate", "A.FixedUpdate",
                                                "C.Update", "B.Update", "A.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    engine::Object& host = engine.CreateObject("Host");
    auto& recorder = host.AddComponent<Recorder>();
    bool added = false;
    recorder.onUpdate = [&](Recorder&) {
        // exchange returns the old value: false on the first Update, which creates the object, and
        // true afterwards, so the second frame adds no other.
        if (std::exchange(added, true))
            return;
        engine.CreateObject("New").AddComponent<Recorder>();
    };
    engine.RunFrames(2);
    // New gets Awake and OnEnable inside Host's Update but nothing more in that frame. The second
    // frame starts it before the fixed step that is due by then.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Host.Awake", "Host.OnEnable", "Host.Start",
                                                "Host.Update", "New.Awake", "New.OnEnable",
                                                "New.Start", "Host.FixedUpdate", "New.FixedUpdate",
                                                "Host.Update", "New.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoPasses) {
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Off", "active": false, "components": [{"type": "Recorder"}],
         "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]}
    ]})"));
    engine.RunFrames(3);
    EXPECT_TRUE(gCalls.empty());
    // The second argument lets the search see inactive objects, which Find otherwise passes over.
    engine::Object* off = engine.World().Find("Off", true);
    ASSERT_NE(off, nullptr);
    // The hooks held back so far, Awake included, run inside this call, parent before child.
    off->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Off.Awake", "Off.OnEnable", "Child.Awake",
                                                "Child.OnEnable"}));
    gCalls.clear();
    // This switches off one component, not its object, so Child keeps running. Off has had no
    // frame while active, so it never reaches Start.
    off->GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Off.OnDisable"}));
    gCalls.clear();
    engine.RunFrames(1);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"Child.Start", "Child.FixedUpdate", "Child.Update"}));
}

TEST_F(LifecycleTest, DeferredDestroySkipsLaterHooksAndEmptiesRefsAtFrameEnd) {
    engine::Object& victim = engine.CreateObject("Victim");
    engine::Object& child = engine.CreateObject("Child", &victim);
    child.AddComponent<Recorder>();
    victim.AddComponent<LateRecorder>();
    // The killer has to be an EarlyRecorder: at order -10 it updates before the child's plain
    // Recorder and the victim's LateRecorder, so their Update is still ahead when it destroys
    // them.
    auto& killer = engine.CreateObject("Killer").AddComponent<EarlyRecorder>();
    engine.RunFrames(1);
    engine::Ref<engine::Object> victimRef(victim);
    engine::Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    bool destroyed = false;
    killer.onUpdate = [&](Recorder&) {
        if (std::exchange(destroyed, true))
            return;
        engine.World().Destroy(victim);
        EXPECT_TRUE(victimRef);  // still there until the end of the frame
        EXPECT_TRUE(victim.IsDestroying());
    };
    gCalls.clear();
    engine.RunFrames(1);
    EXPECT_EQ(CallsOf("Update"), (std::vector<std::string>{"Killer.Update"}));
    // OnDisable for the whole subtree, then OnDestroy children first.
    EXPECT_EQ(CallsOf("OnDestroy"),
              (std::vector<std::string>{"Child.OnDestroy", "Victim.OnDestroy"}));
    // Destroying the parent takes its subtree along, so the ref to the child's component empties
    // too.
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(engine.World().Find("Child"), nullptr);
}

TEST_F(LifecycleTest, DestroyNowAndDelayedDestroy) {
    engine::Object& now = engine.CreateObject("Now");
    now.AddComponent<Recorder>();
    engine::Ref<engine::Object> nowRef(now);
    // No frame runs here: the ref is empty and OnDestroy recorded as soon as the call returns.
    engine.World().DestroyNow(now);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(gCalls.back(), "Now.OnDestroy");

    engine::Ref<engine::Object> later(engine.CreateObject("Later"));
    engine.World().Destroy(*later, 0.5);
    // 0.45 s falls short of the 0.5 s delay and the next 0.1 s brings the total to 0.55 s, so
    // neither check sits on the frame where the delay runs out.
    engine.RunSeconds(0.45);
    EXPECT_TRUE(later);
    engine.RunSeconds(0.1);
    EXPECT_FALSE(later);
}

TEST_F(LifecycleTest, FindingByNameTagAndTypeInSceneOrder) {
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Level", "children": [
            {"name": "P1", "tag": "Player", "components": [{"type": "Recorder"}]},
            {"name": "Hidden", "tag": "Player", "active": false}]},
        {"name": "P2", "tag": "Player", "components": [{"type": "LateRecorder"}]},
        {"name": "P1", "tag": "Box"}
    ]})"));
    engine::World& world = engine.World();
    // The search goes down into Level before moving on to its siblings, so the nested P1 wins over
    // the later top-level one.
    EXPECT_EQ(world.Find("P1")->Path(), "Level/P1");
    EXPECT_EQ(world.FindPath("Level/Hidden")->Name(), "Hidden");
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    std::vector<std::string> players;
    for (engine::Object* object : world.FindAllWithTag("Player"))
        players.push_back(object->Path());
    EXPECT_EQ(players, (std::vector<std::string>{"Level/P1", "P2"}));
    std::vector<std::string> recorders;
    // P2 holds a LateRecorder: a search by type takes derived types as well.
    for (Recorder* recorder : world.FindAll<Recorder>())
        recorders.push_back(recorder->GetObject().Path());
    EXPECT_EQ(recorders, (std::vector<std::string>{"Level/P1", "P2"}));
    EXPECT_EQ(world.Find("Level")->GetComponentInChildren<LateRecorder>(), nullptr);
    EXPECT_NE(world.Find("Level")->GetComponentInChildren<Recorder>(), nullptr);
}

}  // namespace
