#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {

// Game time of the running engine (DESIGN.md section 6). Seconds throughout. The static
// accessors read the engine that is running; main thread only.
class Time {
public:
    // Seconds of the frame being run; inside FixedUpdate and fixed-step routines, the fixed step.
    static float DeltaTime();
    // The physics step, 0.02 s.
    static float FixedDeltaTime();
    // Seconds since the run began; inside a fixed step, the time of that step.
    static double Now();
    // Frames begun so far (the first frame is 1; 0 before the first, or with no engine).
    static int64_t FrameCount();
    // Frames per second that windowed runs pace to and headless frames advance by; default 60.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // Whether a fixed step is running now.
    static bool InFixedStep();
    // Whether game time stands still (Engine::SetPaused): frames still run their input, drawing
    // and scene changes, but no fixed step, Update, routine or LateUpdate, and Now() holds.
    static bool Paused();
    // Seconds of frames run since the run began, paused or not: the clock of what goes on while
    // the game is paused (a pause menu's taps, a played input file).
    static double ClockNow();

    // The device's local wall clock (not game time), for rules like advert intervals: the
    // override when one is set (tests), else the system clock, plus the offset. In a headless
    // run the system clock is simulated: it is read once, at the first use, and from then on
    // advances with game time, so that the same run sees the same intervals on every machine,
    // however fast.
    static std::chrono::system_clock::time_point LocalNow();
    static void SetLocalClockOverride(std::optional<std::chrono::system_clock::time_point> now);
    // Seconds added to the local clock (the app's --clock-offset); 0 by default.
    static void SetLocalClockOffset(double seconds);

    // The state behind the accessors; owned by the Engine.
    struct State {
        double now = 0.0;
        double fixedTime = 0.0;
        float deltaTime = 0.0f;
        float fixedDeltaTime = 0.02f;
        int64_t frameCount = 0;
        int64_t fixedStepCount = 0;
        int targetFrameRate = 60;
        bool inFixedStep = false;
        bool paused = false;
        double clock = 0.0;
        std::optional<std::chrono::system_clock::time_point> localClockOverride;
        double localClockOffsetSeconds = 0.0;
        // A headless run's simulated device clock: the date at game time 0.
        std::optional<std::chrono::system_clock::time_point> simulatedClockOrigin;
    };
};

}  // namespace engine
