/*
 * Checks the order and the frame in which a list's actions run, and how a list of conditions is
 * evaluated. Test actions append to a journal as they run; the fixture puts one Probe, whose
 * ending is chosen by an enum, ahead of three instant Marks, so the entries after A show what the
 * list did with that ending. To check timing, a test takes the start frame, calls Run, advances
 * the engine and compares the journal. The start frame has to be taken before Run, because instant
 * actions write during that call.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "toolkit/ToolkitFixture.h"
#include "toolkit/scripting/ActionList.h"
#include "toolkit/scripting/ConditionList.h"

namespace {

using engine::Routine;
using toolkit::Action;
using toolkit::ActionContext;
using toolkit::ActionList;

// Where the test actions write what they did, as "name@frame" with frames counted from the run's
// start.
struct Journal {
    std::vector<std::string> lines;
    // Subtracted from the engine's frame counter, so a run started at frame 40 that writes at
    // frame 41 records @1. Left at 0, the entries carry the raw counter.
    int64_t startFrame = 0;
    void Write(const std::string& name) {
        lines.push_back(name + "@" + std::to_string(engine::Time::FrameCount() - startFrame));
    }
};

// Completes in its instant run.
class Mark : public Action {
public:
    Mark(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    bool RunInstant(const ActionContext&) override {
        journal_.Write(name_);
        return true;
    }

private:
    Journal& journal_;
    std::string name_;
};

// How the action under test finishes.
enum class Ends {
    Instantly,          // instant run returns true
    WithNothing,        // the stepwise routine never waits
    WithInteger,        // the routine's last wait is Yield{n}
    WithFrame,          // ... a frame
    WithSeconds,        // ... 0.1 s
    WithNested,         // ... a nested routine that waits two frames
    WithEmptyNested,    // ... a nested routine that waits on nothing
    WithNestedInteger,  // ... a nested routine whose own last wait is Yield{1}
};

// Writes A whatever the ending and returns true from the instant run for Instantly alone; false
// hands over to RunStepwise, whose last wait then decides where the list continues.
class Probe : public Action {
public:
    Probe(Journal& journal, Ends ends, int n) : journal_(journal), ends_(ends), n_(n) {}

    bool RunInstant(const ActionContext&) override {
        journal_.Write("A");
        return ends_ == Ends::Instantly;
    }

    // Taken by value, the context is copied into the coroutine and stays valid across waits; a
    // reference could dangle after the first one.
    Routine RunStepwise(ActionContext) override {
        switch (ends_) {
            case Ends::Instantly:
            // Ends without reaching a co_await. The awaits in the other cases still make the
            // function a coroutine, so the caller gets a routine that finishes without having
            // waited.
            case Ends::WithNothing:
                break;
            case Ends::WithInteger:
                co_await engine::Yield{n_};
                break;
            case Ends::WithFrame:
                co_await engine::NextFrame{};
                break;
            case Ends::WithSeconds:
                co_await engine::Seconds{0.1};
                break;
            case Ends::WithNested:
                co_await Inner(2, false);
                break;
            case Ends::WithEmptyNested:
                co_await Inner(0, false);
                break;
            case Ends::WithNestedInteger:
                co_await Inner(0, true);
                break;
        }
    }

private:
    // The arguments give the three nested cases: (2, false) waits two frames, (0, false) finishes
    // without waiting, and (0, true) waits once on Yield{1}. The "inner" entry marks the frame in
    // which the nested body starts.
    Routine Inner(int frames, bool yieldOne) {
        journal_.Write("inner");
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame{};
        if (yieldOne)
            co_await engine::Yield{1};
    }

    Journal& journal_;
    Ends ends_;
    int n_;
};

class ActionRunnerTest : public test::ToolkitFixture {
protected:
    // A list [Probe, B, C, D] on a new object.
    ActionList& MakeList(Ends ends, int n = 0) {
        ActionList& list = engine.CreateObject("Script").AddComponent<ActionList>();
        list.actions.push_back(std::make_unique<Probe>(journal, ends, n));
        for (const char* name : {"B", "C", "D"})
            list.actions.push_back(std::make_unique<Mark>(journal, name));
        return list;
    }

    // Runs a list for `ends` and returns the journal after enough frames for any case.
    std::vector<std::string> RunCase(Ends ends, int n = 0) {
        journal = {};
        journal.startFrame = engine::Time::FrameCount();
        ActionList& list = MakeList(ends, n);
        list.Run(nullptr);
        // Twelve frames reach well past the slowest case, the 0.1 s delay that resumes at frame 6,
        // so an entry that came late or twice would show up too.
        engine.RunFrames(12);
        // The list component goes with its object, so the list reference must not be used after
        // this. The extra frame lets the engine carry out the destruction before the next case.
        engine.World().Destroy(list.GetObject());
        engine.RunFrames(1);
        return journal.lines;
    }

    Journal journal;
};

using Lines = std::vector<std::string>;

TEST_F(ActionRunnerTest, TheLastValueOfAStepwiseRunDecidesWhatFollows) {
    struct Case {
        const char* what;
        Ends ends;
        int n;
        Lines expected;
    };
    // Yield{n} continues at index 0 + 1 + n: n = 1 gives index 2, which is C, n = 2 gives D, and n
    // = 9 gives 10, beyond the four entries. The Marks that follow share one frame because each
    // completes in its instant run.
    const Case cases[] = {
        {"instant true goes on at once", Ends::Instantly, 0, {"A@0", "B@0", "C@0", "D@0"}},
        {"a routine that yields nothing ends the list", Ends::WithNothing, 0, {"A@0"}},
        {"integer 0 is simply the next action", Ends::WithInteger, 0, {"A@0", "B@1", "C@1", "D@1"}},
        {"integer 1 skips one action", Ends::WithInteger, 1, {"A@0", "C@1", "D@1"}},
        {"integer 2 skips two actions", Ends::WithInteger, 2, {"A@0", "D@1"}},
        {"an integer past the end ends the list", Ends::WithInteger, 9, {"A@0"}},
        {"a frame goes on after it", Ends::WithFrame, 0, {"A@0", "B@1", "C@1", "D@1"}},
        {"a delay goes on after it", Ends::WithSeconds, 0, {"A@0", "B@6", "C@6", "D@6"}},
        {"a nested routine runs to its end first",
         Ends::WithNested,
         0,
         {"A@0", "inner@0", "B@2", "C@2", "D@2"}},
        // A nested routine counts as a routine whatever its own last wait was.
        {"a nested routine that waited on nothing goes on",
         Ends::WithEmptyNested,
         0,
         {"A@0", "inner@0", "B@0", "C@0", "D@0"}},
        {"a nested routine's own integer is not the action's",
         Ends::WithNestedInteger,
         0,
         {"A@0", "inner@0", "B@1", "C@1", "D@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RunCase(c.ends, c.n), c.expected);
    }
}

// The start frame stays 0 here, so the expected @0 also relies on the engine still being at frame
// 0 when Run is called.
TEST_F(ActionRunnerTest, InstantActionsRunBeforeRunReturnsAndEmptyEntriesAreSteppedOver) {
    ActionList& list = engine.CreateObject("Script").AddComponent<ActionList>();
    list.actions.push_back(std::make_unique<Mark>(journal, "B"));
    list.actions.push_back(nullptr);
    list.actions.push_back(std::make_unique<Mark>(journal, "C"));
    engine::RoutineHandle run = list.Run(nullptr);
    EXPECT_EQ(journal.lines, (Lines{"B@0", "C@0"}));
    // No frame has been advanced since Run, so both actions ran and the null entry was passed over
    // inside the call itself.
    EXPECT_TRUE(run.Finished());
    EXPECT_FALSE(list.IsRunning());
}

TEST_F(ActionRunnerTest, ActionsSeeTheInvokerTheListAndTheirPlace) {
    struct Witness : Action {
        std::vector<std::string>* seen;
        bool RunInstant(const ActionContext& context) override {
            seen->push_back((context.Invoker() ? context.Invoker()->Name() : "none") + " " +
                            context.list->GetObject().Name() + " " + std::to_string(context.index));
            return true;
        }
    };
    std::vector<std::string> seen;
    ActionList& list = engine.CreateObject("Script").AddComponent<ActionList>();
    for (int i = 0; i < 2; ++i) {
        auto witness = std::make_unique<Witness>();
        witness->seen = &seen;
        list.actions.push_back(std::move(witness));
    }
    engine::Object& hero = engine.CreateObject("Hero");
    list.Run(&hero);
    // The first run finished inside its call, so the same list can be started again, and its
    // indices begin at 0 once more.
    list.Run(nullptr);
    EXPECT_EQ(seen, (Lines{"Hero Script 0", "Hero Script 1", "none Script 0", "none Script 1"}));
}

TEST_F(ActionRunnerTest, ARunStopsWithItsListsObject) {
    ActionList& list = MakeList(Ends::WithSeconds);
    journal.startFrame = engine::Time::FrameCount();
    list.Run(nullptr);
    EXPECT_TRUE(list.IsRunning());
    engine.RunFrames(2);
    // The delay would end at frame 6. Deactivating at frame 2 and then advancing to frame 12 shows
    // that B does not run at all, rather than just not yet.
    list.GetObject().SetActive(false);
    engine.RunFrames(10);
    EXPECT_EQ(journal.lines, (Lines{"A@0"}));
    EXPECT_FALSE(list.IsRunning());
}

TEST_F(ActionRunnerTest, AnotherRoutineCanAwaitAWholeList) {
    ActionList& list = MakeList(Ends::WithFrame);
    struct Caller : engine::Component {
        Journal* journal = nullptr;
        Routine Run(ActionList* list) {
            // Awaiting the list's routine resumes the caller in the same frame in which the list
            // ends: D and "after" both land on frame 1.
            co_await list->RunRoutine(engine::Ref<engine::Object>());
            journal->Write("after");
        }
    };
    Caller& caller = engine.CreateObject("Caller").AddComponent<Caller>();
    caller.journal = &journal;
    journal.startFrame = engine::Time::FrameCount();
    caller.StartRoutine(caller.Run(&list));
    engine.RunFrames(3);
    EXPECT_EQ(journal.lines, (Lines{"A@0", "B@1", "C@1", "D@1", "after@1"}));
}

// A condition that answers as told and counts how often it was asked.
class Answer : public toolkit::Condition {
public:
    Answer(bool answer, int& asked) : answer_(answer), asked_(asked) {}
    bool Check(engine::Object*) override {
        ++asked_;
        return answer_;
    }

private:
    bool answer_;
    int& asked_;
};

TEST(ConditionListTest, HoldsWhenEveryPresentConditionHolds) {
    struct Case {
        std::vector<int> answers;  // 1 true, 0 false, -1 an empty entry
        bool holds;
        int asked;
    };
    // Evaluation goes from the front, passes over empty entries without asking and stops at the
    // first false: {1, 0, 1} asks two conditions and fails, while {-1, -1} asks none and holds,
    // just as an empty list does.
    const Case cases[] = {
        {{}, true, 0},         {{1}, true, 1},     {{0}, false, 1},     {{1, 1, 1}, true, 3},
        {{1, 0, 1}, false, 2}, {{-1, 1}, true, 1}, {{-1, -1}, true, 0}, {{0, -1, 1}, false, 1},
    };
    for (const Case& c : cases) {
        int asked = 0;
        toolkit::ConditionList list;
        for (int answer : c.answers)
            list.conditions.push_back(answer < 0 ? nullptr
                                                 : std::make_unique<Answer>(answer == 1, asked));
        EXPECT_EQ(list.Check(nullptr), c.holds);
        EXPECT_EQ(asked, c.asked) << "stops at the first that fails";
    }
}

}  // namespace
