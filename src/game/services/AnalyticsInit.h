#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace game {

// Starts the analytics services in the environment "production" when its object starts, then
// runs the required-consent check; nothing waits for it. A consent-check failure ends it quietly,
// any other failure reaches the log as an unhandled error. Its object survives scene loads, so
// the start-up finishes whatever scene is shown by the time the service answers; the first
// instance wins and later copies remove themselves.
class AnalyticsInit : public engine::Component {
public:
    void Awake() override;
    void Start() override;

private:
    engine::Routine StartUp();

    bool claimed = false;
};

}  // namespace game
