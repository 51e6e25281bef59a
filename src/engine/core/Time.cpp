/*
 * Serves the static Time queries and setters from the one State that the current EngineContext
 * holds; nothing is cached here. The state's inFixedStep flag switches DeltaTime() and Now()
 * between frame and step values. Queries that check EngineContext::Exists() also answer with no
 * engine, while the others need one.
 */
#include "engine/core/Time.h"

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

Time::State& Current() {
    return EngineContext::Get().TimeState();
}

}  // namespace

float Time::DeltaTime() {
    const State& state = Current();
    return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime;
}

float Time::FixedDeltaTime() {
    return Current().fixedDeltaTime;
}

double Time::Now() {
    if (!EngineContext::Exists())
        return 0.0;
    const State& state = Current();
    return state.inFixedStep ? state.fixedTime : state.now;
}

int64_t Time::FrameCount() {
    return EngineContext::Exists() ? Current().frameCount : 0;
}

int Time::TargetFrameRate() {
    return Current().targetFrameRate;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    // Zero or less means "as fast as possible" on phones; we keep the default pace instead.
    Current().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : 60;
}

bool Time::InFixedStep() {
    return Current().inFixedStep;
}

bool Time::Paused() {
    return EngineContext::Exists() && Current().paused;
}

double Time::ClockNow() {
    return EngineContext::Exists() ? Current().clock : 0.0;
}

std::chrono::system_clock::time_point Time::LocalNow() {
    using Clock = std::chrono::system_clock;
    if (!EngineContext::Exists())
        return Clock::now();
    State& state = Current();
    auto offset = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(state.localClockOffsetSeconds));
    // An override stands still between calls: only the offset is added, and it wins in headless
    // runs too.
    if (state.localClockOverride)
        return *state.localClockOverride + offset;
    if (!EngineContext::Get().Headless())
        return Clock::now() + offset;
    auto gameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(Now()));
    // If the first use comes at game time 5 s with the system clock at 12:00:00, the origin is
    // 11:59:55; at 8 s the result is then 12:00:03 plus the offset.
    if (!state.simulatedClockOrigin)
        state.simulatedClockOrigin = Clock::now() - gameTime;
    return *state.simulatedClockOrigin + gameTime + offset;
}

void Time::SetLocalClockOffset(double seconds) {
    Current().localClockOffsetSeconds = seconds;
}

// An empty value removes the override.
void Time::SetLocalClockOverride(std::optional<std::chrono::system_clock::time_point> now) {
    Current().localClockOverride = now;
}

}  // namespace engine
