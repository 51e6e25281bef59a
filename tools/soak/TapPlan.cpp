#include "TapPlan.h"

#include <algorithm>

namespace soak {
namespace {

constexpr int kPointers = 7;  // the mouse (0) and six fingers

}  // namespace

TapPlan::TapPlan(uint64_t seed, std::vector<std::string> targets, double seconds)
    : state_(seed * 0x9E3779B97F4A7C15ull + 1),
      targets_(std::move(targets)),
      downUntil_(kPointers, -1.0) {
    double time = Uniform(0.0, 0.3);
    while (time < seconds - 0.2) {
        double pick = Uniform(0.0, 1.0);
        if (pick < 0.5) {
            Tap(time);
        } else if (pick < 0.72) {
            Drag(time);
        } else if (pick < 0.92) {
            Burst(time);
        } else {
            StrayRelease(time);
        }
        time += Uniform(0.02, 0.6);
    }
}

double TapPlan::Uniform(double low, double high) {
    // A small generator of our own, so that a seed plans the same run on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return low + (high - low) * static_cast<double>(state_ >> 11) * 0x1.0p-53;
}

int TapPlan::PickPointer(double time) {
    // A press of a finger that is still down is hostile input too; it happens now and then.
    if (Uniform(0.0, 1.0) < 0.05)
        return static_cast<int>(Uniform(0.0, kPointers - 0.001));
    std::vector<int> up;
    for (int pointer = 0; pointer < kPointers; ++pointer)
        if (downUntil_[pointer] < time)
            up.push_back(pointer);
    if (up.empty())
        return -1;
    return up[static_cast<size_t>(Uniform(0.0, static_cast<double>(up.size()) - 0.001))];
}

void TapPlan::Aim(nlohmann::json& event) {
    if (!targets_.empty() && Uniform(0.0, 1.0) < 0.7) {
        event["target"] = targets_[static_cast<size_t>(
            Uniform(0.0, static_cast<double>(targets_.size()) - 0.001))];
    } else {
        event["screen"] = {Uniform(0.0, 1.0), Uniform(0.0, 1.0)};
    }
}

void TapPlan::Press(double time, int pointer) {
    nlohmann::json event = {{"time", time}, {"action", "press"}, {"pointer", pointer}};
    Aim(event);
    events_.push_back(std::move(event));
    ++presses_;
}

void TapPlan::Release(double time, int pointer) {
    nlohmann::json event = {{"time", time}, {"action", "release"}, {"pointer", pointer}};
    // Mostly lifted where the finger is; sometimes up somewhere else entirely.
    if (Uniform(0.0, 1.0) < 0.3)
        Aim(event);
    events_.push_back(std::move(event));
    downUntil_[pointer] = std::max(downUntil_[pointer], time);
}

void TapPlan::Move(double time, int pointer) {
    nlohmann::json event = {{"time", time}, {"action", "move"}, {"pointer", pointer}};
    Aim(event);
    events_.push_back(std::move(event));
}

void TapPlan::Tap(double time) {
    int pointer = PickPointer(time);
    if (pointer < 0)
        return;
    double up = time + Uniform(0.01, 1.5);
    downUntil_[pointer] = up;
    Press(time, pointer);
    Release(up, pointer);
}

void TapPlan::Drag(double time) {
    int pointer = PickPointer(time);
    if (pointer < 0)
        return;
    Press(time, pointer);
    double at = time;
    int moves = 2 + static_cast<int>(Uniform(0.0, 5.0));
    for (int i = 0; i < moves; ++i) {
        at += Uniform(0.0, 0.25);
        Move(at, pointer);
    }
    at += Uniform(0.0, 0.3);
    downUntil_[pointer] = at;
    Release(at, pointer);
}

void TapPlan::Burst(double time) {
    int fingers = 2 + static_cast<int>(Uniform(0.0, 4.0));
    for (int i = 0; i < fingers; ++i) {
        int pointer = PickPointer(time);
        if (pointer < 0)
            return;
        // Several fingers land within one or two frames of each other.
        double down = time + Uniform(0.0, 0.03);
        double up = down + Uniform(0.0, 1.0);
        downUntil_[pointer] = up;
        Press(down, pointer);
        Release(up, pointer);
    }
}

void TapPlan::StrayRelease(double time) {
    // An up with no down before it (a finger that came down outside the game).
    int pointer = static_cast<int>(Uniform(0.0, kPointers - 0.001));
    Release(time, pointer);
}

}  // namespace soak
