#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One sound started, as the audio recorder keeps it for tests and headless runs.
struct AudioPlayback {
    // The clip's asset path ("audio/ui_button").
    std::string clip;
    // Game time when it started, seconds.
    double time = 0.0;
    // The frame it started in (Time::FrameCount()).
    int64_t frame = 0;
    // 0..1, the source's volume times the one-shot's.
    float volume = 1.0f;
    // The clip's length, seconds: it sounds until time + length.
    double length = 0.0;
};

}  // namespace engine
