/*
 * Registers the marker's type name and its one authored field, so that files can set its arrival
 * distance.
 */
#include "toolkit/character/NavigationMarker.h"

#include "engine/assets/TypeBuilder.h"

namespace toolkit {

void NavigationMarker::Register(engine::ComponentRegistry& registry) {
    registry.AddComponent<NavigationMarker>("NavigationMarker", [](auto& type) {
        type.Field("stopThreshold", &NavigationMarker::stopThreshold);
    });
}

}  // namespace toolkit
