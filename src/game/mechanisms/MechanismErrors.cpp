/*
 * Turns a fault in level data into one error line that names the component's type, its object's
 * path, the problem and what follows from it. The missing-field report and the geometry lookup
 * both build on ReportLevelFault, so the wording stays uniform.
 */
#include "game/mechanisms/MechanismErrors.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {

void ReportLevelFault(const engine::Component& component, std::string_view problem,
                      std::string_view consequence) {
    engine::Log::Error(component.TypeName() + " on \"" + component.GetObject().Path() +
                       "\": " + std::string(problem) + "; " + std::string(consequence));
}

void ReportMissingField(const engine::Component& component, std::string_view field,
                        std::string_view consequence) {
    ReportLevelFault(component, "field " + std::string(field) + " is not set", consequence);
}

engine::Ref<engine::Object> FindGeometry(const engine::Component& component,
                                         std::string_view consequence) {
    // Searches the whole world the component lives in, not just its own children.
    engine::Object* found = component.GetObject().GetWorld().Find("Geometry");
    if (!found)
        ReportLevelFault(component, "the scene has no object named \"Geometry\"", consequence);
    return engine::Ref<engine::Object>(found);
}

}  // namespace game
