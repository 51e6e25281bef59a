// Subsystems made while the frame visits them (a click making the one it needs, on first use)
// join the frame in the same pass and leave the others' visits whole.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Subsystem.h"
#include "support/TestEngine.h"

namespace {

// Writes down which hooks it ran; once, in the hook it is told, it adds `adds` more of its kind.
class Noting : public engine::Subsystem {
public:
    Noting(engine::Engine& engine, std::vector<std::string>& notes, std::string name,
           std::string addIn = {}, int adds = 0)
        : engine_(engine),
          notes_(notes),
          name_(std::move(name)),
          addIn_(std::move(addIn)),
          adds_(adds) {}

    void FixedStep(float) override { Note("fixed"); }
    void DispatchInput() override { Note("input"); }
    void Render() override { Note("render"); }
    void EndFrame() override { Note("end"); }

private:
    void Note(const std::string& hook) {
        notes_.push_back(name_ + " " + hook);
        if (hook != addIn_ || adds_ == 0)
            return;
        for (int made = 0; made < adds_; ++made)
            engine_.AddSubsystem(
                std::make_unique<Noting>(engine_, notes_, "made " + std::to_string(made)));
        adds_ = 0;
    }

    engine::Engine& engine_;
    std::vector<std::string>& notes_;
    std::string name_;
    std::string addIn_;
    int adds_;
};

TEST(SubsystemsTest, OnesAddedWhileAHookRunsJoinThatPassAndTheOthersGoOn) {
    // Enough at once that the list of subsystems has to move in memory.
    constexpr int kAdded = 40;
    for (const char* hook : {"fixed", "input", "render", "end"}) {
        test::TestEngine engine;
        std::vector<std::string> notes;
        engine.Engine().AddSubsystem(
            std::make_unique<Noting>(engine.Engine(), notes, "first", hook, kAdded));
        // The frame that adds them: the first fixed step comes in the second.
        const int addingFrame = std::string(hook) == "fixed" ? 2 : 1;
        engine.RunFrames(addingFrame);
        for (int made = 0; made < kAdded; ++made) {
            const std::string joined = "made " + std::to_string(made) + " " + hook;
            EXPECT_NE(std::find(notes.begin(), notes.end(), joined), notes.end())
                << joined << ": in the pass that made it";
        }
        engine.RunFrames(3 - addingFrame);
        for (int made = 0; made < kAdded; ++made)
            EXPECT_EQ(
                std::count(notes.begin(), notes.end(), "made " + std::to_string(made) + " end"),
                4 - addingFrame);
        for (const char* own : {"first input", "first render", "first end"})
            EXPECT_EQ(std::count(notes.begin(), notes.end(), own), 3) << hook << ": " << own;
    }
}

}  // namespace
