#pragma once

#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace game {

class MovingPlatform;
class TriggerObject;

// Keeps a MovingPlatform's riders through three relays wired at start: a player character in
// `playerTrigger` rides (a child of the platform, listed in its playerList); a box entering
// `boxTriggerIn` rides (a child, listed in its boxes) and lends the platform its own relay, so
// that a character on the carried box rides the platform too; a box leaving `boxTriggerOut` goes
// back under "Geometry". A character that leaves while in the air takes the platform's last
// per-step motion with it (MyPlayerCharacter applies it until it lands). Each callback logs
// "<platform> On...Callback". Without "Geometry" or one of its relays, the fault is logged once
// and the platform stands still rather than move away from what it cannot carry. Main thread.
class MovingPlatformTriggerHandler : public engine::Component {
public:
    static constexpr std::string_view kPlayer = "Player";
    static constexpr std::string_view kBox = "Box";

    // The level's "Geometry" object, found at start; where boxes go back to.
    engine::Ref<engine::Object> geometry;
    // The relay volumes: where characters ride, where boxes come aboard, where they leave.
    // Authored and required.
    engine::Ref<TriggerObject> playerTrigger;
    engine::Ref<TriggerObject> boxTriggerIn;
    engine::Ref<TriggerObject> boxTriggerOut;
    // The platform on the same object (a MovingPlatform2 counts), found at start.
    engine::Ref<MovingPlatform> platform;

    void Start() override;

private:
    bool Wire();
    void InstallPlayerCallbacks(TriggerObject& relay);
    void OnTriggerPlayerEnterCallback(engine::Transform& other);
    void OnTriggerPlayerExitCallback(engine::Transform& other);
    void OnTriggerBoxEnterCallback(engine::Transform& other);
    void OnTriggerBoxExitCallback(engine::Transform& other);
    void LogCallback(std::string_view name) const;
};

}  // namespace game
