/*
 * Describes the control components to the engine's registry: a name for each type and, for those
 * with authored data, a function that binds field names to members. Derived buttons start from
 * InheritFrom with their direct base and then add their own fields, so a field added to
 * ButtonObjectBase here reaches the whole family. Members without a binding, such as rect,
 * cameraClipping and leftDir, keep their class defaults unless code sets them.
 */
#include "game/controls/ButtonObjectComponents.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ColorField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenLabel.h"
#include "game/commands/ButtonSymbolTarget.h"
#include "game/commands/MovementManager.h"
#include "game/controls/ButtonArrow4.h"
#include "game/controls/ButtonObjectArrow.h"
#include "game/controls/ButtonObjectBase.h"
#include "game/controls/ButtonObjectDash.h"
#include "game/controls/ButtonObjectSwitch.h"
#include "game/controls/ButtonObjectSymbol.h"
#include "game/controls/WalkLightBox.h"

namespace game {
void RegisterButtonObjectComponents(engine::ComponentRegistry& registry) {
    registry.AddComponent<ButtonObjectBase>("ButtonObjectBase", [](auto& base) {
        base.Field("inputValue", &ButtonObjectBase::inputValue)
            .Field("movement", &ButtonObjectBase::movement)
            .Field("buttonLight", &ButtonObjectBase::buttonLight)
            .Field("buttonSound", &ButtonObjectBase::buttonSound);
        // ColorField is a free function that takes the builder, so the two colours stand outside
        // the chain of Field calls.
        engine::ColorField(base, "emissionColorOff", &ButtonObjectBase::emissionColorOff);
        engine::ColorField(base, "emissionColorOn", &ButtonObjectBase::emissionColorOn);
    });

    registry.AddComponent<ButtonObjectArrow>("ButtonObjectArrow", [](auto& type) {
        engine::InheritFrom<ButtonObjectBase>(type).Field("fixedDirection",
                                                          &ButtonObjectArrow::fixedDirection);
    });
    // Inherits from the arrow, not the base, and so gets fixedDirection as well; a dash button
    // differs only in the command it picks for an angle.
    registry.AddComponent<ButtonObjectDash>(
        "ButtonObjectDash", [](auto& type) { engine::InheritFrom<ButtonObjectArrow>(type); });
    registry.AddComponent<ButtonObjectSymbol>("ButtonObjectSymbol", [](auto& type) {
        engine::InheritFrom<ButtonObjectBase>(type).Field("buttonSymbolTarget",
                                                          &ButtonObjectSymbol::buttonSymbolTarget);
    });
    // positionOffset and rigidbodyBox are left out because the switch works them out in Start.
    registry.AddComponent<ButtonObjectSwitch>("ButtonObjectSwitch", [](auto& type) {
        engine::InheritFrom<ButtonObjectBase>(type)
            .Field("player", &ButtonObjectSwitch::player)
            .Field("particle", &ButtonObjectSwitch::particle);
    });
    // Registered by name alone, with no fields bound.
    registry.AddComponent<ButtonSymbolTarget>("ButtonSymbolTarget");
    registry.AddComponent<ButtonArrow4>("ButtonArrow4", [](auto& type) {
        engine::InheritFrom<ButtonObjectBase>(type)
            .Field("arrowRenderers", &ButtonArrow4::arrowRenderers)
            .Field("matOff", &ButtonArrow4::matOff)
            .Field("matOn", &ButtonArrow4::matOn)
            .Field("matPressed", &ButtonArrow4::matPressed)
            .Field("player", &ButtonArrow4::player);
    });
    // Not bound as a button: it has no InheritFrom, so it carries these three fields and none of
    // ButtonObjectBase's.
    registry.AddComponent<WalkLightBox>("WalkLightBox", [](auto& type) {
        type.Field("walkText", &WalkLightBox::walkText)
            .Field("matOff", &WalkLightBox::matOff)
            .Field("matOn", &WalkLightBox::matOn);
    });
}

}  // namespace game
