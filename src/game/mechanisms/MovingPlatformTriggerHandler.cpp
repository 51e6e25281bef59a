/*
 * Turns trigger events into the parent links and lists that MovingPlatform works from. Start finds
 * the platform and hangs this handler's callbacks on the relays; from then on entering makes an
 * object a child of the platform and lists it, and leaving undoes both. The parent link is what
 * carries an object, while the lists decide what the platform sweeps, so the two have to change
 * together. Boxes that come aboard get the player callbacks on their own relay, which extends the
 * riding area to their tops.
 */
#include "game/mechanisms/MovingPlatformTriggerHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/mechanisms/MechanismSupport.h"
#include "game/mechanisms/MovingPlatform.h"
#include "game/mechanisms/TriggerObject.h"
#include "game/player/MyPlayerCharacter.h"

namespace game {
namespace {

constexpr std::string_view kStandsStill = "the platform stands still";

}  // namespace

void MovingPlatformTriggerHandler::Start() {
    platform = GetObject().GetComponent<MovingPlatform>();
    // Without a platform there is nothing to stop, and Wire has already reported it.
    if (!Wire() && platform)
        platform->StandStill();
}

bool MovingPlatformTriggerHandler::Wire() {
    if (!platform) {
        ReportLevelFault(*this, "field platform: the object has no MovingPlatform",
                         "nothing rides it");
        return false;
    }
    // The relays there are get wired even when a piece is missing, so that the one fault is
    // reported once, here, and not again by every relay left without callbacks.
    using Self = MovingPlatformTriggerHandler;
    if (TriggerObject* relay = playerTrigger.Get()) {
        // Set from code, so a tag authored on the relay is overwritten.
        relay->tagCondition = std::string(kPlayer);
        InstallPlayerCallbacks(*relay);
    }
    // Boarding and leaving use separate volumes: going out of boxTriggerIn changes nothing, and a
    // box rides until it leaves boxTriggerOut.
    if (TriggerObject* relay = boxTriggerIn.Get()) {
        relay->tagCondition = std::string(kBox);
        relay->OnTriggerEnterDelegate =
            TriggerObject::Delegate(*this, &Self::OnTriggerBoxEnterCallback);
    }
    if (TriggerObject* relay = boxTriggerOut.Get()) {
        relay->tagCondition = std::string(kBox);
        relay->OnTriggerExitDelegate =
            TriggerObject::Delegate(*this, &Self::OnTriggerBoxExitCallback);
    }
    geometry = FindGeometry(*this, kStandsStill);
    if (!geometry)
        return false;
    // The loop goes on after a missing relay, so each one gets its own log line in a single run.
    bool complete = true;
    for (const auto& [relay, field] :
         {std::pair{&playerTrigger, "playerTrigger"}, std::pair{&boxTriggerIn, "boxTriggerIn"},
          std::pair{&boxTriggerOut, "boxTriggerOut"}}) {
        if (!*relay) {
            ReportMissingField(*this, field, kStandsStill);
            complete = false;
        }
    }
    return complete;
}

// Used for the platform's own relay and for those of carried boxes; it leaves tagCondition alone,
// so a box's relay keeps its own.
void MovingPlatformTriggerHandler::InstallPlayerCallbacks(TriggerObject& relay) {
    using Self = MovingPlatformTriggerHandler;
    relay.OnTriggerEnterDelegate =
        TriggerObject::Delegate(*this, &Self::OnTriggerPlayerEnterCallback);
    relay.OnTriggerExitDelegate =
        TriggerObject::Delegate(*this, &Self::OnTriggerPlayerExitCallback);
}

void MovingPlatformTriggerHandler::LogCallback(std::string_view name) const {
    engine::Log::Info(GetObject().Name() + " " + std::string(name));
}

// An object without a MyPlayerCharacter is still made a child and carried, but AddPlayer ignores
// the null, so it gets no wall sweep.
void MovingPlatformTriggerHandler::OnTriggerPlayerEnterCallback(engine::Transform& other) {
    LogCallback("OnTriggerPlayerEnterCallback");
    if (MovingPlatform* moving = platform.Get())
        moving->AddPlayer(other.GetObject().GetComponent<MyPlayerCharacter>());
    other.SetParent(&GetTransform(), true);
}

void MovingPlatformTriggerHandler::OnTriggerPlayerExitCallback(engine::Transform& other) {
    LogCallback("OnTriggerPlayerExitCallback");
    MyPlayerCharacter* character = other.GetObject().GetComponent<MyPlayerCharacter>();
    MovingPlatform* moving = platform.Get();
    // A character that has left the volume rides no more, whoever its parent is now: kept on
    // the list, the next moves would push it around from afar.
    if (moving)
        moving->RemovePlayer(character);
    // Something else may have become the parent in the meantime, for example another platform
    // entered before this one was left. Detaching regardless would drop the character from it.
    if (other.Parent() == &GetTransform())
        other.SetParent(nullptr, true);
    // Passes on the displacement of the last step, which is zero if the platform was resting or
    // blocked.
    if (moving)
        HandOverPlatformMotion(other, moving->lastVelocity);
}

void MovingPlatformTriggerHandler::OnTriggerBoxEnterCallback(engine::Transform& other) {
    LogCallback("OnTriggerBoxEnterCallback");
    other.SetParent(&GetTransform(), true);
    engine::Object& object = other.GetObject();
    // A box without a BoxCollider is carried as a child but not listed, so it is not swept when
    // the platform rises.
    if (engine::BoxCollider* collider = object.GetComponent<engine::BoxCollider>())
        if (MovingPlatform* moving = platform.Get())
            moving->boxes.emplace_back(collider);
    // A character on the box therefore becomes a child of the platform, not of the box.
    if (TriggerObject* relay = object.GetComponentInChildren<TriggerObject>())
        InstallPlayerCallbacks(*relay);
}

void MovingPlatformTriggerHandler::OnTriggerBoxExitCallback(engine::Transform& other) {
    LogCallback("OnTriggerBoxExitCallback");
    engine::Object& object = other.GetObject();
    if (other.Parent() == &GetTransform()) {
        // If the geometry object no longer exists, the box goes to the top level instead.
        engine::Object* level = geometry.Get();
        other.SetParent(level ? &level->GetTransform() : nullptr, true);
    }
    if (engine::BoxCollider* collider = object.GetComponent<engine::BoxCollider>()) {
        if (MovingPlatform* moving = platform.Get()) {
            // Erases one entry and keeps the order of the rest.
            auto it = std::find_if(moving->boxes.begin(), moving->boxes.end(),
                                   [collider](const auto& ref) { return ref.Get() == collider; });
            if (it != moving->boxes.end())
                moving->boxes.erase(it);
        }
    }
    // Takes back the callbacks lent on entry. Otherwise a character stepping onto the box
    // elsewhere would still be attached to this platform and listed as its rider.
    if (TriggerObject* relay = object.GetComponentInChildren<TriggerObject>()) {
        relay->OnTriggerEnterDelegate = nullptr;
        relay->OnTriggerExitDelegate = nullptr;
    }
}

}  // namespace game
