#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace game {

// Starts the analytics services in the environment "production" when its object starts, then
// runs the required-consent check; nothing waits for it. A consent-check failure ends it quietly,
// any other failure reaches the log as an unhandled error.
class AnalyticsInit : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine StartUp();
};

}  // namespace game
