/*
 * Shared helpers for the mechanisms: they report faults in level data, check a platform's travel
 * settings and pass a platform's velocity to a player who is in the air. The reports all end in
 * ReportLevelFault, which writes a single error line, and the checks return a result so that the
 * caller decides what to leave undone.
 */
#include "game/mechanisms/MechanismSupport.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/player/MyPlayerCharacter.h"

namespace game {
namespace {

constexpr std::string_view kStandsStill = "the platform stands still";

// A number as a level author wrote it: 5, not 5.000000.
std::string Number(float value) {
    // std::to_string writes six decimals, so 0.25 comes as 0.250000 and is cut to 0.25. The
    // decimal point stops the cutting, so 100 keeps its own zeros and loses only the point left at
    // the end.
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

}  // namespace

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
    engine::Object* found = component.GetObject().GetWorld().Find("Geometry");
    if (!found)
        ReportLevelFault(component, "the scene has no object named \"Geometry\"", consequence);
    return engine::Ref<engine::Object>(found);
}

bool CheckTravel(const engine::Component& platform, float min, float max, float velocity,
                 float stopTime) {
    // Written as !(min < max) so that equal ends are refused too: a platform needs some distance
    // to travel.
    if (!std::isfinite(min) || !std::isfinite(max) || !(min < max)) {
        ReportLevelFault(
            platform,
            "field min (" + Number(min) + ") is not below field max (" + Number(max) + ")",
            kStandsStill);
        return false;
    }
    if (!std::isfinite(velocity) || !(velocity > 0.0f)) {
        ReportLevelFault(platform, "field velocity (" + Number(velocity) + ") is not positive",
                         kStandsStill);
        return false;
    }
    // Zero is allowed and means no pause, unlike velocity, which must be above zero. Each failed
    // test returns at once, so a platform with several bad fields reports only the first.
    if (!std::isfinite(stopTime) || stopTime < 0.0f) {
        ReportLevelFault(platform, "field stopTime (" + Number(stopTime) + ") is negative",
                         kStandsStill);
        return false;
    }
    return true;
}

// Does nothing for objects without both a controller and a player character, or while the
// controller is grounded. Otherwise it sets the flag and the velocity together, so the character
// never gets the flag with an older platform's velocity.
void HandOverPlatformMotion(engine::Transform& other, const glm::vec3& lastVelocity) {
    engine::Object& object = other.GetObject();
    auto* controller = object.GetComponent<engine::CharacterController>();
    auto* character = object.GetComponent<MyPlayerCharacter>();
    if (!controller || !character || controller->IsGrounded())
        return;
    character->JumpFromPlatform = true;
    character->LastVelocity = lastVelocity;
}

}  // namespace game
