#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Ref.h"

namespace engine {
class Component;
class Object;
class Transform;
}  // namespace engine

namespace game {

// What the mechanisms share: the one line each writes for a fault in its level data, the checks
// of a platform's travel, and the hand-over of a platform's motion.

// Logs "<Type> on "<path>": field <field> is not set; <consequence>".
void ReportMissingField(const engine::Component& component, std::string_view field,
                        std::string_view consequence);
// Logs "<Type> on "<path>": <problem>; <consequence>".
void ReportLevelFault(const engine::Component& component, std::string_view problem,
                      std::string_view consequence);
// Checks a platform's travel as levels author it (min below max, a positive speed, a rest that is
// not negative); reports the first fault, ending with "the platform stands still".
bool CheckTravel(const engine::Component& platform, float min, float max, float velocity,
                 float stopTime);
// What a platform hands to a character leaving it: when `other`'s controller is in the air, its
// MyPlayerCharacter gets JumpFromPlatform and the platform's last per-step displacement.
void HandOverPlatformMotion(engine::Transform& other, const glm::vec3& lastVelocity);
// The scene's object named "Geometry"; reports its absence (with `consequence`) and returns an
// empty reference when there is none.
engine::Ref<engine::Object> FindGeometry(const engine::Component& component,
                                         std::string_view consequence);

}  // namespace game
