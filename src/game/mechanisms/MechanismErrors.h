#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace game {

// Logs "<Type> on "<path>": field <field> is not set; <consequence>", the one line a mechanism
// writes for a missing piece of its level data.
void ReportMissingField(const engine::Component& component, std::string_view field,
                        std::string_view consequence);
// Logs "<Type> on "<path>": <problem>; <consequence>".
void ReportLevelFault(const engine::Component& component, std::string_view problem,
                      std::string_view consequence);
// The scene's object named "Geometry"; reports its absence (with `consequence`) and returns an
// empty reference when there is none.
engine::Ref<engine::Object> FindGeometry(const engine::Component& component,
                                         std::string_view consequence);

}  // namespace game
