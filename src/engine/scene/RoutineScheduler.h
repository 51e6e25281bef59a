#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs started routines: resumes fixed-step waits after each physics step and frame and timed
// waits after Update (DESIGN.md sections 5 and 6). A frame wait always ends in a later frame than
// the one it was made in, whatever made it (a pointer handler, Update, a fixed step, another
// routine), so "wait one frame" is one frame. Each started routine is a task holding a stack
// of frames: an awaited routine is pushed and runs to its end before its caller resumes. Tasks
// belong to a component and stop with its object. Owned by the World; main thread only.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step now. `owner` may be null for a routine of no object.
    RoutineHandle Start(Routine routine, Component* owner, double now);
    void Stop(uint64_t id);
    void StopAllOf(const Component* owner);
    // Resumes the tasks waiting for a physics step.
    void ResumeFixedStep(double now);
    // Resumes the tasks waiting for a frame, and timed waits that are due at `now`.
    void ResumeFrame(double now);
    size_t RunningCount() const { return tasks_.size(); }
    // Drops every task without resuming it.
    void Clear();

private:
    struct Task;
    void Step(Task& task, double now);
    void Finish(uint64_t id);
    bool OwnerGone(const Task& task) const;

    std::map<uint64_t, std::unique_ptr<Task>> tasks_;
    struct Wait {
        uint64_t task;
        double wakeTime;  // frame waits use -infinity
        int64_t madeInFrame;
    };
    std::vector<Wait> frameWaits_;
    std::vector<uint64_t> fixedWaits_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
