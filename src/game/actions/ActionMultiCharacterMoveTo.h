#pragma once

#include "engine/scene/Ref.h"
#include "game/actions/MultiCharacterAction.h"

namespace toolkit {
class NavigationMarker;
}

namespace game {

// Sends every player character walking to a marker at once, in roster order: all take the
// marker's world position as their target, its forward axis as the facing on arrival, and the
// larger of the marker's own stop threshold and `stopThreshold` as the arrival distance. The
// point is taken when the action runs, so a marker that goes away later leaves the walks as
// they are. Completes at once (the list goes on while they walk). File fields: "level",
// "marker" ({"object": "Path", "component": "NavigationMarker"}), "stopThreshold" (world
// units).
class ActionMultiCharacterMoveTo : public MultiCharacterAction {
public:
    // Where to walk to; not owned. Without one the action logs an error and is skipped.
    engine::Ref<toolkit::NavigationMarker> marker;
    float stopThreshold = 0.0f;

    // The arrival distance for a marker threshold `markerThreshold`.
    float ArrivalDistance(float markerThreshold) const {
        return markerThreshold > stopThreshold ? markerThreshold : stopThreshold;
    }

    bool RunInstant(const toolkit::ActionContext& context) override;
};

}  // namespace game
