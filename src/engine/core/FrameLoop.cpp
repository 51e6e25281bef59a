#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Time.h"

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

void RunBrowserPass(void* pass) {
    auto* owned = static_cast<std::function<FrameResult()>*>(pass);
    if ((*owned)() != FrameResult::Stop)
        return;
    emscripten_cancel_main_loop();
    delete owned;
    // The page shows that the game has ended (and follows a back that ended it) instead of
    // leaving its last frame standing.
    EM_ASM(if (Module.onGameLeft) Module.onGameLeft(););
}

}  // namespace

bool FrameLoop::MayBlock() {
    return false;
}

void FrameLoop::Run(std::function<FrameResult()> pass) {
    auto* owned = new std::function<FrameResult()>(std::move(pass));
    // A rate of 0 asks for the browser's frame callback. The call returns instead of simulating
    // an endless loop: unwinding the caller's stack by an exception would run its destructors.
    emscripten_set_main_loop_arg(RunBrowserPass, owned, 0, 0);
}

#else

namespace {

using Clock = std::chrono::steady_clock;

// Sleeps until `deadline`: coarse sleeps first, then yields, since a sleep is only as precise
// as the system's scheduler.
void WaitUntil(Clock::time_point deadline) {
    using std::chrono::milliseconds;
    while (true) {
        Clock::time_point now = Clock::now();
        if (now >= deadline)
            return;
        Clock::duration remaining = deadline - now;
        if (remaining > milliseconds(2)) {
            std::this_thread::sleep_for(remaining - milliseconds(1));
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace

bool FrameLoop::MayBlock() {
    return true;
}

void FrameLoop::Run(std::function<FrameResult()> pass) {
    while (true) {
        Clock::time_point start = Clock::now();
        FrameResult result = pass();
        if (result == FrameResult::Stop)
            break;
        if (result == FrameResult::Idle)
            continue;
        const double seconds = 1.0 / std::max(Time::TargetFrameRate(), 1);
        WaitUntil(start + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(seconds)));
    }
    pass = nullptr;
}

#endif

}  // namespace engine
