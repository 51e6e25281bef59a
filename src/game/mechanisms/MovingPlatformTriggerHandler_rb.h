#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class MovingPlatform_rb;
class TriggerObject;

// Keeps a MovingPlatform_rb's rider and boxes through two relays wired at start: a player
// character in `playerTrigger` becomes the platform's child and its one rider (a later one takes
// the place); leaving, it goes back to the top level, the rider slot is emptied whoever held it,
// and a character in the air takes the platform's last per-step motion with it. A box in
// `boxTrigger` becomes the platform's child and lends it its relay; leaving, it goes under
// "Geometry". Each callback logs its name. Without "Geometry" or a relay, the fault is logged once
// and the platform stands still. Main thread only.
class MovingPlatformTriggerHandler_rb : public engine::Component {
public:
    static constexpr std::string_view kPlayer = "Player";
    static constexpr std::string_view kBox = "Box";

    // The level's "Geometry" object, found at start.
    engine::Ref<engine::Object> geometry;
    // The relay volumes for characters and for boxes; authored and required.
    engine::Ref<TriggerObject> playerTrigger;
    engine::Ref<TriggerObject> boxTrigger;
    // The platform on the same object, found at start.
    engine::Ref<MovingPlatform_rb> platform;

    void Start() override;

private:
    bool Wire();
    void InstallPlayerCallbacks(TriggerObject& relay);
    void OnTriggerPlayerEnterCallback(engine::Transform& other);
    void OnTriggerPlayerExitCallback(engine::Transform& other);
    void OnTriggerBoxEnterCallback(engine::Transform& other);
    void OnTriggerBoxExitCallback(engine::Transform& other);
};

}  // namespace game
