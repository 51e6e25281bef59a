/*
 * Wires a trigger relay so that whatever enters its volume becomes a child of this box and is
 * detached on leaving. Start does all the wiring, and only once both the relay and the scene's
 * geometry object are found; the callbacks then work on the transform the relay passes them and
 * keep no list of riders.
 */
#include "game/mechanisms/BoxTriggerHandler.h"

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mechanisms/MechanismSupport.h"
#include "game/mechanisms/TriggerObject.h"

namespace game {

void BoxTriggerHandler::Start() {
    TriggerObject* relay = playerTrigger.Get();
    if (!relay) {
        ReportMissingField(*this, "playerTrigger", "the box carries nobody");
        return;
    }
    geometry = FindGeometry(*this, "the box carries nobody");
    if (!geometry) {
        // Its relay was meant for this box: it stays quiet rather than report the fault again.
        relay->OnTriggerEnterDelegate = [](engine::Transform&) {};
        return;
    }
    // Replaces any tag the relay was given in its own file, where tagCondition is a field too.
    relay->tagCondition = std::string(kPlayer);
    relay->OnTriggerEnterDelegate =
        TriggerObject::Delegate(*this, &BoxTriggerHandler::OnTriggerPlayerEnterCallback);
    relay->OnTriggerExitDelegate =
        TriggerObject::Delegate(*this, &BoxTriggerHandler::OnTriggerPlayerExitCallback);
}

void BoxTriggerHandler::OnTriggerPlayerEnterCallback(engine::Transform& other) {
    engine::Log::Info("OnTriggerPlayerEnterCallback");
    other.SetParent(&GetTransform(), true);
}

void BoxTriggerHandler::OnTriggerPlayerExitCallback(engine::Transform& other) {
    engine::Log::Info("OnTriggerPlayerExitCallback");
    other.SetParent(nullptr, true);
}

}  // namespace game
