#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/TemplateRef.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/commands/ButtonInput.h"
#include "toolkit/animation/BodyMask.h"

namespace engine {
class ComponentRegistry;
class Object;
}  // namespace engine

namespace toolkit {
class CharacterState;
}

namespace game {

class ButtonSymbolTarget;
class LevelManager;
class MyPlayerCharacter;
class NoEntryBox;

// The single receiver of the level's movement commands. Control buttons write a ButtonInput to
// InputValue on press and Stop on release; each change is applied at once to every character of
// the level manager's roster, in roster order: walks, stop, jump or stand up, crouch, the four
// dashes, the walk to the symbol marker, and the quarter turn of the object named "Geometry"
// (which carries the first character with it in a bubble and blocks every command until it
// ends). It also tells the switch box where it may land, given the level's no-entry boxes.
// One per level scene; its start runs after the level manager's (kExecutionOrder), since it
// reads the roster. Distances in world units, times in seconds. Main thread only.
class MovementManager : public engine::Component {
public:
    // After LevelManager::kExecutionOrder: the roster exists when this starts.
    static constexpr int kExecutionOrder = -50;
    // Arrival distance of every walk, world units.
    static constexpr float StopThresh = 0.0f;
    // Blend time of the crouch state, in and out, seconds.
    static constexpr float transitionTime = 0.25f;
    // Capsule height of a standing character.
    static constexpr float playerHeight = 1.8f;
    // Weight of the crouch state, 0..1.
    static constexpr float weight = 1.0f;
    // Playback speed of the crouch state.
    static constexpr float crouchSpeed = 1.0f;
    // Capsule height of a crouching character.
    static constexpr float crouchHeight = 1.0f;
    // Length of a quarter turn of the geometry, seconds.
    static constexpr float rotationDuration = 1.0f;

    // The control pressed last (its scene object); written and compared by the buttons, so a
    // release only withdraws the command of the button pressed last. Empty at first.
    engine::Ref<engine::Object> LastPressedButton;
    // The level manager whose roster the commands move; authored, required.
    engine::Ref<LevelManager> level;
    // The marker of the symbol button that is held, or empty; set and cleared by that button,
    // cleared when the marker goes. Only its position is read here.
    engine::Ref<ButtonSymbolTarget> buttonSymbolTarget;

    // The current command.
    ButtonInput InputValue() const { return inputValue; }
    // Stores a command and applies it, once; writing the value already held does nothing.
    void SetInputValue(ButtonInput value);

    // Sends every roster character walking to `position` (the held marker moved there).
    void OnButtonSymbolTargetPositionChanged(glm::vec3 position);
    // Forgets the marker (it is being destroyed).
    void OnButtonSymbolTargetDestroyed();

    // Where the switch box lands when it is sent to `point` (world units): the correction of the
    // first no-entry box of the level that contains the point, with that box's becomeKinematic
    // in `becomeKinematicOut`; the point itself and false when none contains it.
    glm::vec3 ModifiedSwitchBoxPosition(const glm::vec3& point, bool& becomeKinematicOut) const;

    // Whether a quarter turn of the geometry is under way (every command is dropped meanwhile).
    bool GeometryIsRotating() const { return geometryIsRotating; }
    // The level's no-entry boxes, in scene order, as found at start.
    const std::vector<engine::Ref<NoEntryBox>>& NoEntryBoxes() const { return noEntryBoxes; }

    // Hands itself to every roster character and finds the geometry and the no-entry boxes;
    // reports missing authored references.
    void Start() override;
    void DumpState(nlohmann::json& state) const override;

    // Registers "MovementManager" with its authored fields and execution order.
    static void Register(engine::ComponentRegistry& registry);

private:
    void ButtonInputValueDidChange();
    void MovePlayers(const glm::vec3& target);
    void CrouchPlayers();
    void CrouchPlayer(MyPlayerCharacter& player);
    void StandUpPlayer(MyPlayerCharacter& player);
    bool IsCrouching(const MyPlayerCharacter& player) const;
    void StartRotation(const glm::quat& rotation);
    engine::Routine RotateGeometry(glm::quat rotation);
    // The live characters of the roster, in roster order; empty without a level manager.
    std::vector<MyPlayerCharacter*> Players() const;
    // Logs that an authored field is not set, naming the object, the field and what follows.
    void ReportMissing(const char* field, const char* consequence) const;

    ButtonInput inputValue = ButtonInput::Stop;
    glm::vec3 leftTarget{-100.0f, 0.0f, 0.0f};
    glm::vec3 rightTarget{100.0f, 0.0f, 0.0f};
    // The crouching pose; authored, required for crouching to be told from standing.
    std::shared_ptr<toolkit::CharacterState> crouchStateAsset;
    engine::Ref<engine::Object> geometry;
    bool geometryIsRotating = false;
    glm::quat leftRotation = engine::EulerToQuat({0.0f, 0.0f, 90.0f});
    glm::quat rightRotation = engine::EulerToQuat({0.0f, 0.0f, -90.0f});
    // The bubbles that carry a standing or a crouching character through a quarter turn;
    // authored.
    engine::TemplateRef spherePrefab;
    engine::TemplateRef sphereCrouchPrefab;
    std::vector<engine::Ref<NoEntryBox>> noEntryBoxes;
    int playerLayer = 0;
    toolkit::BodyMask avatarMask;
};

}  // namespace game
