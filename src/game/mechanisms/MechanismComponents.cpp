/*
 * Ties each mechanism component to the name and the fields by which the registry knows it. Members
 * left out of these chains, such as the bounds of NoEntryBox, are runtime state that the
 * components fill in themselves.
 */
#include "game/mechanisms/MechanismComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "game/mechanisms/ContactHandler.h"
#include "game/mechanisms/ContactTest.h"
#include "game/mechanisms/NoEntryBox.h"
#include "game/mechanisms/NoEntryBoxRotation.h"
#include "game/mechanisms/RigidBodyRemover.h"

namespace game {

void RegisterMechanismComponents(engine::ComponentRegistry& registry) {
    registry.AddComponent<NoEntryBox>("NoEntryBox")
        .Field("direction", &NoEntryBox::direction)
        .Field("boxCollider", &NoEntryBox::boxCollider)
        .Field("modifiedBoxX", &NoEntryBox::modifiedBoxX)
        .Field("modifiedBoxY", &NoEntryBox::modifiedBoxY)
        .Field("becomeKinematic", &NoEntryBox::becomeKinematic);
    // NoEntryBox has to be registered before this, because the result of Find is dereferenced at
    // once to name it as the base.
    registry.AddComponent<NoEntryBoxRotation>("NoEntryBoxRotation")
        .Inherits(*registry.Find<NoEntryBox>())
        .Field("destination", &NoEntryBoxRotation::destination);
    registry.AddComponent<ContactHandler>("ContactHandler");
    registry.AddComponent<ContactTest>("ContactTest").Field("sphere", &ContactTest::sphere);
    registry.AddComponent<RigidBodyRemover>("RigidBodyRemover")
        .Field("dstY", &RigidBodyRemover::dstY);
}

}  // namespace game
