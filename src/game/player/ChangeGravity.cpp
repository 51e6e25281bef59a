/*
 * Switches off the engine's own gravity for the object's rigid body and adds localGravity as an
 * acceleration at each fixed step instead.
 */
#include "game/player/ChangeGravity.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

namespace game {

void ChangeGravity::Start() {
    rBody = GetObject().GetComponent<engine::RigidBody>();
    if (!rBody) {
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                           "\": field rBody: the object has no RigidBody; its gravity is left "
                           "as it is");
        return;
    }
    rBody->useGravity = false;
}

void ChangeGravity::FixedUpdate() {
    // The reference stays empty when Start found no body, and the step then does nothing.
    if (engine::RigidBody* body = rBody.Get())
        body->AddAcceleration(localGravity);
}

}  // namespace game
