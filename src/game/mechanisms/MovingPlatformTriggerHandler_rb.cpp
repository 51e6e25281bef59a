/*
 * Connects trigger relays to a MovingPlatform_rb, which knows its rider through a single player
 * slot rather than a list. Start finds the platform and wires the relays, and the callbacks then
 * change parents and fill or empty that slot. Boxes are tracked by their parent link alone, and
 * while aboard their own relay feeds the same player callbacks. If wiring fails, the platform is
 * told to stand still.
 */
#include "game/mechanisms/MovingPlatformTriggerHandler_rb.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/mechanisms/MechanismSupport.h"
#include "game/mechanisms/MovingPlatform_rb.h"
#include "game/mechanisms/TriggerObject.h"
#include "game/player/MyPlayerCharacter.h"

namespace game {
namespace {

constexpr std::string_view kStandsStill = "the platform stands still";

}  // namespace

void MovingPlatformTriggerHandler_rb::Start() {
    platform = GetObject().GetComponent<MovingPlatform_rb>();
    if (!Wire() && platform)
        platform->StandStill();
}

bool MovingPlatformTriggerHandler_rb::Wire() {
    if (!platform) {
        ReportLevelFault(*this, "field platform: the object has no MovingPlatform_rb",
                         "nothing rides it");
        return false;
    }
    // As MovingPlatformTriggerHandler: what is there is wired, the fault reported once here.
    using Self = MovingPlatformTriggerHandler_rb;
    if (TriggerObject* relay = playerTrigger.Get()) {
        relay->tagCondition = std::string(kPlayer);
        InstallPlayerCallbacks(*relay);
    }
    // One volume serves both ways here: a box comes aboard on entering it and is released on
    // leaving it.
    if (TriggerObject* relay = boxTrigger.Get()) {
        relay->tagCondition = std::string(kBox);
        relay->OnTriggerEnterDelegate =
            TriggerObject::Delegate(*this, &Self::OnTriggerBoxEnterCallback);
        relay->OnTriggerExitDelegate =
            TriggerObject::Delegate(*this, &Self::OnTriggerBoxExitCallback);
    }
    // Looked up after the relays are wired and before they are checked, so a missing geometry
    // object ends the wiring with that one report.
    geometry = FindGeometry(*this, kStandsStill);
    if (!geometry)
        return false;
    bool complete = true;
    for (const auto& [relay, field] :
         {std::pair{&playerTrigger, "playerTrigger"}, std::pair{&boxTrigger, "boxTrigger"}}) {
        if (!*relay) {
            ReportMissingField(*this, field, kStandsStill);
            complete = false;
        }
    }
    return complete;
}

// Every relay wired here, the platform's or a carried box's, writes to the same player slot, so
// the latest entry decides who holds it.
void MovingPlatformTriggerHandler_rb::InstallPlayerCallbacks(TriggerObject& relay) {
    using Self = MovingPlatformTriggerHandler_rb;
    relay.OnTriggerEnterDelegate =
        TriggerObject::Delegate(*this, &Self::OnTriggerPlayerEnterCallback);
    relay.OnTriggerExitDelegate =
        TriggerObject::Delegate(*this, &Self::OnTriggerPlayerExitCallback);
}

void MovingPlatformTriggerHandler_rb::OnTriggerPlayerEnterCallback(engine::Transform& other) {
    engine::Log::Info("OnTriggerPlayerEnterCallback");
    other.SetParent(&GetTransform(), true);
    // The slot takes the CharacterController, not the MyPlayerCharacter; an entering object that
    // has none leaves the slot null.
    if (MovingPlatform_rb* moving = platform.Get())
        moving->player = other.GetObject().GetComponent<engine::CharacterController>();
}

void MovingPlatformTriggerHandler_rb::OnTriggerPlayerExitCallback(engine::Transform& other) {
    engine::Log::Info("OnTriggerPlayerExitCallback");
    // The parent is cleared without asking who it is, so the character ends up at the top level
    // even if something else had taken it over.
    other.SetParent(nullptr, true);
    MovingPlatform_rb* moving = platform.Get();
    if (moving)
        moving->player = nullptr;
    // Comes after the slot is emptied, but needs only the leaving transform and the platform's
    // last displacement, not the slot.
    if (moving)
        HandOverPlatformMotion(other, moving->lastVelocity);
}

// The box is not reported to the platform; being its child is all that makes it ride.
void MovingPlatformTriggerHandler_rb::OnTriggerBoxEnterCallback(engine::Transform& other) {
    engine::Log::Info("OnTriggerBoxEnterCallback");
    other.SetParent(&GetTransform(), true);
    if (TriggerObject* relay = other.GetObject().GetComponentInChildren<TriggerObject>())
        InstallPlayerCallbacks(*relay);
}

void MovingPlatformTriggerHandler_rb::OnTriggerBoxExitCallback(engine::Transform& other) {
    engine::Log::Info("OnTriggerBoxExitCallback");
    engine::Object* level = geometry.Get();
    // Falls back to the top level if the geometry object is gone by now.
    other.SetParent(level ? &level->GetTransform() : nullptr, true);
    // With the delegates emptied, a character stepping onto the released box no longer reaches
    // this platform's slot.
    if (TriggerObject* relay = other.GetObject().GetComponentInChildren<TriggerObject>()) {
        relay->OnTriggerEnterDelegate = nullptr;
        relay->OnTriggerExitDelegate = nullptr;
    }
}

}  // namespace game
