/*
 * Tells the component registry which mechanism types exist and which of their members level files
 * can set. RegisterMechanismComponents adds the no-entry boxes, contact filters and remover
 * itself, then passes the same registry to RegisterPlatforms for the relay, platforms and their
 * handlers. The quoted names are the keys used in files, so renaming one cuts off the data written
 * under it. Layer masks need their own pair of converters, because files list layer names while
 * the component holds bits.
 */
#include "game/mechanisms/MechanismComponents.h"

#include "engine/assets/Project.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "game/mechanisms/BoxTriggerHandler.h"
#include "game/mechanisms/ContactHandler.h"
#include "game/mechanisms/ContactTest.h"
#include "game/mechanisms/MovingPlatform.h"
#include "game/mechanisms/MovingPlatform2.h"
#include "game/mechanisms/MovingPlatformTriggerHandler.h"
#include "game/mechanisms/MovingPlatformTriggerHandler_rb.h"
#include "game/mechanisms/MovingPlatform_rb.h"
#include "game/mechanisms/NoEntryBox.h"
#include "game/mechanisms/NoEntryBoxRotation.h"
#include "game/mechanisms/RigidBodyRemover.h"
#include "game/mechanisms/TriggerObject.h"

namespace game {
namespace {

// A layer mask written as a list of layer names: ["Geometry", "Box"].
bool ReadLayerMask(uint32_t& mask, const nlohmann::json& value, engine::FieldReader& reader) {
    if (!value.is_array()) {
        reader.Expected("a list of layer names", value);
        return false;
    }
    // Collected in a local and stored only after every name has been resolved, so a bad list
    // leaves the component's mask as it was. An empty list is valid and gives 0, no layers.
    uint32_t result = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        engine::FieldReader::Scope scope(reader, i);
        const nlohmann::json& name = value[i];
        std::optional<int> layer;
        // Names are resolved through the running engine's project. Without an engine `layer` stays
        // empty and the name is refused below, just like an unknown one.
        if (name.is_string() && engine::Engine::Exists())
            layer = engine::Engine::Get().GetProject().LayerIndex(name.get<std::string>());
        if (!name.is_string() || !layer) {
            reader.Expected("the name of a layer of assets/project.json", name);
            return false;
        }
        // The layer's index becomes its bit: layers 3 and 5 give 8 | 32 = 40. A name listed twice
        // sets the same bit again and changes nothing.
        result |= 1u << *layer;
    }
    mask = result;
    return true;
}

// Walks the bits from 0 to 31, so 40 writes layer 3 and then layer 5. The output is in layer
// order, whatever order the file used, and without repeats.
nlohmann::json WriteLayerMask(uint32_t mask) {
    nlohmann::json names = nlohmann::json::array();
    for (int layer = 0; layer < 32; ++layer) {
        if (!((mask >> layer) & 1u))
            continue;
        if (engine::Engine::Exists())
            names.push_back(engine::Engine::Get().GetProject().LayerName(layer));
        else
            names.push_back(layer);
    }
    return names;
}

void RegisterPlatforms(engine::ComponentRegistry& registry) {
    // The one registration here that passes an execution order, taken from the class itself.
    registry.AddComponent<TriggerObject>(
        "TriggerObject", TriggerObject::kExecutionOrder,
        [](auto& type) { type.Field("tagCondition", &TriggerObject::tagCondition); });
    // `geometry` is public too but is left out, because Start looks it up in the scene and would
    // overwrite an authored value.
    registry.AddComponent<BoxTriggerHandler>("BoxTriggerHandler", [](auto& type) {
        type.Field("playerTrigger", &BoxTriggerHandler::playerTrigger);
    });
    // `collidable` is the one field that cannot go through Field: as a plain number it would be
    // read and written as bits rather than as layer names.
    registry.AddComponent<MovingPlatform>("MovingPlatform", [](auto& type) {
        type.Field("moveDirection", &MovingPlatform::moveDirection)
            .Field("min", &MovingPlatform::min)
            .Field("max", &MovingPlatform::max)
            .Field("velocity", &MovingPlatform::velocity)
            .Field("stopTime", &MovingPlatform::stopTime)
            .CustomField(
                "collidable",
                [](MovingPlatform& platform, const nlohmann::json& value,
                   engine::FieldReader& reader) {
                    return ReadLayerMask(platform.collidable, value, reader);
                },
                [](const MovingPlatform& platform) { return WriteLayerMask(platform.collidable); });
    });
    // Adds no fields of its own; its file entry is described by MovingPlatform's list.
    registry.AddComponent<MovingPlatform2>(
        "MovingPlatform2", [](auto& type) { engine::InheritFrom<MovingPlatform>(type); });
    registry.AddComponent<MovingPlatformTriggerHandler>(
        "MovingPlatformTriggerHandler", [](auto& type) {
            type.Field("playerTrigger", &MovingPlatformTriggerHandler::playerTrigger)
                .Field("boxTriggerIn", &MovingPlatformTriggerHandler::boxTriggerIn)
                .Field("boxTriggerOut", &MovingPlatformTriggerHandler::boxTriggerOut);
        });
    // Shares five field names with MovingPlatform but lists them against its own members, so a
    // field added to one platform does not appear on the other. It has `sin` in addition and takes
    // no `collidable`.
    registry.AddComponent<MovingPlatform_rb>("MovingPlatform_rb", [](auto& type) {
        type.Field("moveDirection", &MovingPlatform_rb::moveDirection)
            .Field("min", &MovingPlatform_rb::min)
            .Field("max", &MovingPlatform_rb::max)
            .Field("velocity", &MovingPlatform_rb::velocity)
            .Field("stopTime", &MovingPlatform_rb::stopTime)
            .Field("sin", &MovingPlatform_rb::sin);
    });
    // Has a single `boxTrigger` where MovingPlatformTriggerHandler has separate in and out
    // triggers, so the two handlers' file entries are not interchangeable.
    registry.AddComponent<MovingPlatformTriggerHandler_rb>(
        "MovingPlatformTriggerHandler_rb", [](auto& type) {
            type.Field("playerTrigger", &MovingPlatformTriggerHandler_rb::playerTrigger)
                .Field("boxTrigger", &MovingPlatformTriggerHandler_rb::boxTrigger);
        });
}

}  // namespace

void RegisterMechanismComponents(engine::ComponentRegistry& registry) {
    registry.AddComponent<NoEntryBox>("NoEntryBox", [](auto& type) {
        type.Field("direction", &NoEntryBox::direction)
            .Field("boxCollider", &NoEntryBox::boxCollider)
            .Field("modifiedBoxX", &NoEntryBox::modifiedBoxX)
            .Field("modifiedBoxY", &NoEntryBox::modifiedBoxY)
            .Field("becomeKinematic", &NoEntryBox::becomeKinematic);
    });
    // Takes over the fields of NoEntryBox and adds `destination`, so only that one is listed here.
    registry.AddComponent<NoEntryBoxRotation>("NoEntryBoxRotation", [](auto& type) {
        engine::InheritFrom<NoEntryBox>(type).Field("destination",
                                                    &NoEntryBoxRotation::destination);
    });
    // Registered without fields: its public `boxSizeDict` is rebuilt at each enabling and is not
    // level data.
    registry.AddComponent<ContactHandler>("ContactHandler");
    registry.AddComponent<ContactTest>(
        "ContactTest", [](auto& type) { type.Field("sphere", &ContactTest::sphere); });
    registry.AddComponent<RigidBodyRemover>(
        "RigidBodyRemover", [](auto& type) { type.Field("dstY", &RigidBodyRemover::dstY); });
    RegisterPlatforms(registry);
}

}  // namespace game
