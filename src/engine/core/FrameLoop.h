#pragma once

#include <functional>

namespace engine {

// What one pass of the frame loop tells the loop.
enum class FrameResult {
    // A frame ran; on the desktop the loop then waits out the rest of the frame's time.
    Ran,
    // No frame ran (the game is paused); the pass already waited for events where it may block.
    Idle,
    // The game ends; the loop stops and lets go of the pass.
    Stop,
};

// The loop that gives the game its frames, the one place where the desktop and the browser
// differ in how frames come. On the desktop it is a loop on the caller's stack, paced to
// Time::TargetFrameRate() of the running engine: after a pass that ran a frame it sleeps until
// that frame's share of a second is over. In the browser, whose page must never block, the
// browser's frame callback (requestAnimationFrame) calls the pass: the browser paces the frames
// to the display and gives a hidden tab none. Main thread only; one loop at a time.
class FrameLoop {
public:
    // Whether a pass may block the thread, for example to wait for events while the game is
    // paused: true on the desktop, false in the browser.
    static bool MayBlock();

    // Calls `pass` once per frame until it returns FrameResult::Stop, then destroys it (with all
    // it owns). On the desktop this returns once the loop has stopped. In the browser it returns
    // at once and the frames go on after the caller has returned, so `pass` must own everything
    // the frames use.
    static void Run(std::function<FrameResult()> pass);
};

}  // namespace engine
