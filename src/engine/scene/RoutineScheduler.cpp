/*
 * Drives coroutines as tasks, each a stack of frames with the innermost awaited one on top. Step
 * resumes the top frame until the task must wait, ends or is cancelled; a wait puts the task's id
 * in one of two lists, which ResumeFrame and ResumeFixedStep work through. The lists hold ids and
 * not pointers, so a task can be stopped while its id is still queued, and the id is skipped
 * later. Handles share a RoutineState with the task, so they can still be read once it is gone.
 */
#include "engine/scene/RoutineScheduler.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

struct RoutineScheduler::Task {
    uint64_t id = 0;
    std::vector<detail::RoutineFrame> stack;
    Component* owner = nullptr;
    std::weak_ptr<const void> ownerLife;
    bool running = false;
    bool cancelled = false;
    std::shared_ptr<RoutineState> state;

    // Destroys the frames left by a stopped or failed task, innermost first, so that a child goes
    // before the caller it may refer to. Frames that ran to their end were already popped by Step.
    ~Task() {
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            it->destroy();
    }
};

// Defined here because destroying the task map needs the complete Task type.
RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, double now) {
    detail::RoutineFrame frame = routine.Release();
    if (!frame)
        return {};
    auto task = std::make_unique<Task>();
    task->id = nextId_++;
    task->stack.push_back(frame);
    task->owner = owner;
    if (owner)
        task->ownerLife = owner->LifeToken();
    task->state = std::make_shared<RoutineState>();
    task->state->id = task->id;
    RoutineHandle handle(task->state);
    Task& started = *task;
    tasks_.emplace(task->id, std::move(task));
    // This may finish and delete the task, so only the handle is used afterwards.
    Step(started, now);
    return handle;
}

bool RoutineScheduler::OwnerGone(const Task& task) const {
    if (!task.owner)
        return false;
    // Must come before the owner is reached below, since the pointer dangles once the token has
    // expired.
    if (task.ownerLife.expired())
        return true;
    const Object& object = task.owner->GetObject();
    return object.IsDestroying() || !object.ActiveInHierarchy();
}

void RoutineScheduler::Step(Task& task, double now) {
    task.running = true;
    while (!task.stack.empty() && !task.cancelled) {
        detail::RoutineFrame frame = task.stack.back();
        detail::RoutinePromise& promise = frame.promise();
        // Cleared so that the wait from the previous suspension is not taken for a new one.
        promise.wait = detail::RoutineWait::None;
        frame.resume();
        if (task.cancelled)
            break;
        // An error ends the whole task; it is not passed on to the routine awaiting this one.
        if (promise.error) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& error) {
                what = error.what();
            } catch (...) {
            }
            std::string where = task.owner ? " of " + task.owner->GetObject().Path() : "";
            Log::Error("Unhandled exception in routine" + where + ": " + what);
            task.cancelled = true;
            break;
        }
        if (frame.done()) {
            // Copied first because the promise is destroyed together with its frame.
            RoutineValue last = promise.last;
            frame.destroy();
            task.stack.pop_back();
            task.state->last = last;
            if (!task.stack.empty()) {
                // The awaiting routine gets the child's value, and its own last wait was a
                // routine: the action runner tells that apart from "yielded nothing".
                RoutineValue awaited{RoutineValue::Kind::Routine, 0.0};
                task.stack.back().promise().childResult = last;
                task.stack.back().promise().last = awaited;
                task.state->last = awaited;
            }
            // The caller resumes within this same step, so awaiting a routine that ends costs no
            // extra frame.
            continue;
        }
        if (promise.pendingChild) {
            // The exchange empties pendingChild, so the child is not pushed again when its caller
            // next suspends.
            task.stack.push_back(std::exchange(promise.pendingChild, {}));
            continue;
        }
        task.state->last = promise.last;
        switch (promise.wait) {
            case detail::RoutineWait::FixedStep:
                fixedWaits_.push_back(task.id);
                break;
            case detail::RoutineWait::Seconds:
                // With now at 2.0 and a wait of 0.5 seconds, the wake time is 2.5.
                frameWaits_.push_back({task.id, now + promise.seconds, Time::FrameCount()});
                break;
            case detail::RoutineWait::Frame:
            case detail::RoutineWait::None:
                // Minus infinity passes every time test, leaving the frame number alone to decide.
                frameWaits_.push_back(
                    {task.id, -std::numeric_limits<double>::infinity(), Time::FrameCount()});
                break;
        }
        task.running = false;
        return;
    }
    task.running = false;
    // Reached when the stack is empty or the task was cancelled or failed. The task is deleted
    // here, so nothing may touch it afterwards.
    Finish(task.id);
}

void RoutineScheduler::Finish(uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end())
        return;
    it->second->state->finished = true;
    tasks_.erase(it);
}

void RoutineScheduler::Clear() {
    for (auto& [id, task] : tasks_)
        task->state->finished = true;
    tasks_.clear();
    frameWaits_.clear();
    fixedWaits_.clear();
}

void RoutineScheduler::Stop(uint64_t id) {
    auto it = tasks_.find(id);
    if (it == tasks_.end())
        return;
    if (it->second->running) {
        // Its frame is on the call stack right now; Step ends it when the frame suspends.
        it->second->cancelled = true;
        return;
    }
    Finish(id);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    // Ids are gathered first because Stop can erase from the map being walked.
    std::vector<uint64_t> ids;
    for (auto& [id, task] : tasks_)
        if (task->owner == owner)
            ids.push_back(id);
    for (uint64_t id : ids)
        Stop(id);
}

void RoutineScheduler::ResumeFixedStep(double now) {
    // Taking the list away first means a task that waits for a fixed step again lands in the new
    // list and runs on the next call, not in this loop.
    std::vector<uint64_t> due = std::move(fixedWaits_);
    fixedWaits_.clear();
    for (uint64_t id : due) {
        // Looked up afresh each time, since a task resumed earlier in the loop may have stopped
        // this one.
        auto it = tasks_.find(id);
        if (it == tasks_.end())
            continue;
        if (OwnerGone(*it->second)) {
            Finish(id);
            continue;
        }
        Step(*it->second, now);
    }
}

void RoutineScheduler::ResumeFrame(double now) {
    std::vector<Wait> waits = std::move(frameWaits_);
    frameWaits_.clear();
    std::vector<Wait> later;
    const int64_t frame = Time::FrameCount();
    for (const Wait& wait : waits) {
        auto it = tasks_.find(wait.task);
        if (it == tasks_.end())
            continue;
        // Tested before the due time, so a long timed wait whose owner is gone ends now and not
        // when it falls due.
        if (OwnerGone(*it->second)) {
            Finish(wait.task);
            continue;
        }
        // A small tolerance keeps Seconds{0.1} from slipping a frame on rounding. A wait made
        // earlier in this frame (by a tap, an Update) is not a frame old yet.
        if (wait.wakeTime > now + 1e-9 || wait.madeInFrame >= frame) {
            // Kept with its original times: a wait made in frame 10 is held through frame 10 and
            // can resume from frame 11.
            later.push_back(wait);
            continue;
        }
        Step(*it->second, now);
    }
    // Waits registered while resuming belong after the ones still pending.
    later.insert(later.end(), frameWaits_.begin(), frameWaits_.end());
    frameWaits_ = std::move(later);
}

}  // namespace engine
