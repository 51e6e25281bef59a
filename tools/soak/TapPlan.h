#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

// A random input file for one run of a level: presses, releases and drags of up to six fingers
// and the mouse, aimed at the level's controls (by object path) or at random screen points, in
// the form `quarterturn run --input` reads, so that any run can be replayed from its file.
class TapPlan {
public:
    // `targets` are object paths of the level's controls; `seconds` is the run's length.
    TapPlan(uint64_t seed, std::vector<std::string> targets, double seconds);

    const nlohmann::json& Events() const { return events_; }
    // Pointers put down (taps, drags and every finger of a burst).
    int Presses() const { return presses_; }

private:
    void Tap(double time);
    void Drag(double time);
    void Burst(double time);
    void StrayRelease(double time);

    // Picks a pointer that is up at `time` (now and then one that is still down); -1 if none.
    int PickPointer(double time);
    void Press(double time, int pointer);
    void Release(double time, int pointer);
    void Move(double time, int pointer);
    // Adds the aim (a control or a screen point) to an event.
    void Aim(nlohmann::json& event);
    double Uniform(double low, double high);

    uint64_t state_;
    std::vector<std::string> targets_;
    nlohmann::json events_ = nlohmann::json::array();
    std::vector<double> downUntil_;
    int presses_ = 0;
};

}  // namespace soak
