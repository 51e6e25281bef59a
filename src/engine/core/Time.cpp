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

std::chrono::system_clock::time_point Time::LocalNow() {
    if (!EngineContext::Exists())
        return std::chrono::system_clock::now();
    const State& state = Current();
    auto base =
        state.localClockOverride ? *state.localClockOverride : std::chrono::system_clock::now();
    return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                      std::chrono::duration<double>(state.localClockOffsetSeconds));
}

void Time::SetLocalClockOffset(double seconds) {
    Current().localClockOffsetSeconds = seconds;
}

void Time::SetLocalClockOverride(std::optional<std::chrono::system_clock::time_point> now) {
    Current().localClockOverride = now;
}

}  // namespace engine
