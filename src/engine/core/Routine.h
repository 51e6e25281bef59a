#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

// What a routine waited on last; the toolkit's action runner reads it.
struct RoutineValue {
    enum class Kind { None, Frame, FixedStep, Seconds, Integer, Routine };
    Kind kind = Kind::None;
    // Seconds for Kind::Seconds, the value for Kind::Integer, otherwise 0.
    double number = 0.0;

    bool operator==(const RoutineValue&) const = default;
};

class Routine;

namespace detail {

enum class RoutineWait { None, Frame, FixedStep, Seconds };

struct RoutinePromise {
    Routine get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    RoutineWait wait = RoutineWait::None;
    double seconds = 0.0;
    RoutineValue last;
    RoutineValue childResult;
    std::coroutine_handle<RoutinePromise> pendingChild;
    std::exception_ptr error;
};

using RoutineFrame = std::coroutine_handle<RoutinePromise>;

}  // namespace detail

// A long-running behaviour: a C++20 coroutine that waits with
//   co_await NextFrame{};        resumed after the next Update pass
//   co_await NextFixedStep{};    resumed after the next physics step
//   co_await Seconds{s};         resumed in the first frame at least s seconds of game time later
//   co_await Yield{n};           waits a frame and records the number n as its last value
//   co_await otherRoutine;       runs the other routine at once, to its end, then goes on;
//                                the expression's value is the other routine's last value,
//                                and this routine's last value becomes Kind::Routine.
// Nothing runs until it is handed to Component::StartRoutine (or awaited by a running routine).
// Move-only; owns its coroutine frame until handed over. Parameters must be taken by value:
// references do not outlive the first wait (DESIGN.md section 5).
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineFrame frame) : frame_(frame) {}
    Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(frame_); }
    // Gives up ownership of the frame (to the scheduler).
    detail::RoutineFrame Release() { return std::exchange(frame_, {}); }

    struct Awaiter {
        detail::RoutineFrame child;
        detail::RoutineFrame parent;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(detail::RoutineFrame caller) noexcept {
            parent = caller;
            caller.promise().pendingChild = child;
            caller.promise().wait = detail::RoutineWait::None;
        }
        RoutineValue await_resume() const noexcept {
            return parent ? parent.promise().childResult : RoutineValue{};
        }
    };
    Awaiter operator co_await() && noexcept { return Awaiter{Release(), {}}; }

private:
    void Reset() {
        if (frame_)
            frame_.destroy();
        frame_ = {};
    }
    detail::RoutineFrame frame_;
};

inline Routine detail::RoutinePromise::get_return_object() noexcept {
    return Routine(RoutineFrame::from_promise(*this));
}

// Waits until after the next Update pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame frame) const noexcept {
        frame.promise().wait = detail::RoutineWait::Frame;
        frame.promise().last = {RoutineValue::Kind::Frame, 0.0};
    }
    void await_resume() const noexcept {}
};

// Waits until after the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame frame) const noexcept {
        frame.promise().wait = detail::RoutineWait::FixedStep;
        frame.promise().last = {RoutineValue::Kind::FixedStep, 0.0};
    }
    void await_resume() const noexcept {}
};

// Waits the given seconds of game time (checked once per frame, after Update).
struct Seconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame frame) const noexcept {
        frame.promise().wait = detail::RoutineWait::Seconds;
        frame.promise().seconds = seconds;
        frame.promise().last = {RoutineValue::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};

// Waits a frame and records `value` as the routine's last value.
struct Yield {
    int value = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineFrame frame) const noexcept {
        frame.promise().wait = detail::RoutineWait::Frame;
        frame.promise().last = {RoutineValue::Kind::Integer, static_cast<double>(value)};
    }
    void await_resume() const noexcept {}
};

// Shared between a started routine and the handles to it.
struct RoutineState {
    uint64_t id = 0;
    bool finished = false;
    RoutineValue last;
};

// Names a started routine. Empty when the start failed.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<const RoutineState> state) : state_(std::move(state)) {}
    explicit operator bool() const { return static_cast<bool>(state_); }
    uint64_t Id() const { return state_ ? state_->id : 0; }
    // Whether it has run to its end or been stopped.
    bool Finished() const { return !state_ || state_->finished; }
    // The value of its last wait (or, once finished, of the last wait before the end).
    RoutineValue LastValue() const { return state_ ? state_->last : RoutineValue{}; }

private:
    std::shared_ptr<const RoutineState> state_;
};

}  // namespace engine
