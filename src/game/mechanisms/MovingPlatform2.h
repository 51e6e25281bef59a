#pragma once

#include "game/mechanisms/MovingPlatform.h"

namespace game {

// A MovingPlatform whose cycle starts at the middle of its travel and visits both ends: centre,
// max, centre, min, centre, resting `stopTime` at each of the four stops. One cycle lasts
// 4 (len/2 + stopTime velocity) / velocity seconds. Its clock starts at 0 whatever the placement;
// placed off the centre, it first travels there within its speed limit. Everything else (sweeps,
// riders, the handler, bad data) is MovingPlatform's.
class MovingPlatform2 : public MovingPlatform {
public:
    // (min + max) / 2 and len / 2, computed at start.
    float center = 0.0f;
    float halfLen = 0.0f;

    void DumpState(nlohmann::json& state) const override;

protected:
    bool StartUp() override;
    float CalcPosition(float clock) const override;
};

}  // namespace game
