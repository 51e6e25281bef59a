#pragma once

#include <string>

#include "engine/assets/DataAsset.h"

namespace game {

// The advert unit identifiers, kept as settings in assets/data/ads.json rather than in code.
class AdSettings : public engine::DataAsset {
public:
    // The house network's test unit, used when the game is built with TEST.
    std::string testAdUnitId;
    // The game's live unit.
    std::string realAdUnitId;
};

}  // namespace game
