/*
 * Applies one stored command at a time to the whole roster. A changed value goes from
 * SetInputValue to ButtonInputValueDidChange, which ignores it during a turn or once the level is
 * leaving, clears each character's directional movement and then branches by command. Walks share
 * one target, crouching and standing change the animation layer and the capsule together, and a
 * quarter turn runs as a routine over many frames. That routine and the command entry share
 * geometryIsRotating. Start needs the roster to exist already, because it hands this manager to
 * each character in it.
 */
#include "game/commands/MovementManager.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/commands/ButtonSymbolTarget.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneTransitions.h"
#include "game/mechanisms/NoEntryBox.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/services/GameSettings.h"
#include "toolkit/Easing.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/animation/CharacterState.h"

namespace game {
namespace {

const glm::vec3 kLeft{-1.0f, 0.0f, 0.0f};
const glm::vec3 kRight{1.0f, 0.0f, 0.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
const glm::vec3 kDown{0.0f, -1.0f, 0.0f};

// Centre of the standing and of the crouching capsule above the feet.
const glm::vec3 kStandingCenter{0.0f, 0.9f, 0.0f};
const glm::vec3 kCrouchingCenter{0.0f, 0.5f, 0.0f};

// The controller and the character's own capsule collider take the same shape, so that what
// the character bumps into and what bumps into it agree.
void SetCapsule(MyPlayerCharacter& player, float height, const glm::vec3& center) {
    if (engine::CharacterController* controller = player.characterController.Get()) {
        controller->height = height;
        controller->center = center;
    }
    if (auto* capsule = player.GetObject().GetComponentInChildren<engine::CapsuleCollider>()) {
        capsule->height = height;
        capsule->center = center;
    }
}

// A character without a controller counts as airborne: it does not jump, it holds back a turn, and
// DashDown dashes it instead of crouching it.
bool Grounded(const MyPlayerCharacter& player) {
    return player.characterController && player.characterController->IsGrounded();
}

}  // namespace

void MovementManager::SetInputValue(ButtonInput value) {
    if (value == inputValue)
        return;
    // Stored before it is applied, because ButtonInputValueDidChange reads the field. A command
    // that arrives during a turn stays stored but is not queued: nothing applies it when the turn
    // ends.
    inputValue = value;
    ButtonInputValueDidChange();
}

std::vector<MyPlayerCharacter*> MovementManager::Players() const {
    std::vector<MyPlayerCharacter*> players;
    if (LevelManager* manager = level.Get())
        for (const engine::Ref<MyPlayerCharacter>& player : manager->players)
            if (player)
                players.push_back(player.Get());
    return players;
}

void MovementManager::ButtonInputValueDidChange() {
    engine::Log::Info("ButtonInputValueDidChange: inputValut = " + ButtonInputName(inputValue));
    if (geometryIsRotating)
        return;
    // An ended level (its celebration, its fall, the fade out of a restart) takes no commands: a
    // button let go after the goal must not walk the cheering characters off.
    if (LevelManager* manager = level.Get(); manager && manager->Leaving())
        return;
    const std::vector<MyPlayerCharacter*> players = Players();
    // Cleared for every command that gets this far, so no walk or dash starts with the last
    // directional movement still in force. This holds even for a turn that StartRotation then
    // refuses.
    for (MyPlayerCharacter* player : players)
        player->GetLocomotion().SetDirectionalDirection(glm::vec3(0.0f));

    switch (inputValue) {
        case ButtonInput::Stop:
            for (MyPlayerCharacter* player : players)
                player->GetLocomotion().Stop();
            break;
        case ButtonInput::WalkLeft:
            MovePlayers(leftTarget);
            break;
        case ButtonInput::WalkRight:
            MovePlayers(rightTarget);
            break;
        case ButtonInput::WalkUp:
            for (MyPlayerCharacter* player : players) {
                // Standing up uses up the command, so a crouching character does not jump as well.
                // Each character is judged alone: one may stand up while another jumps, and one in
                // the air or with a box on its head does nothing.
                if (IsCrouching(*player)) {
                    engine::Log::Info("Stand Up Player");
                    StandUpPlayer(*player);
                } else if (Grounded(*player) && !player->BoxIsOnTheHead()) {
                    engine::Log::Info("Jump Player");
                    player->StartRoutine(
                        player->DelayedJump(0.0f, player->GetLocomotion().jumpForce));
                }
            }
            break;
        case ButtonInput::Crouch:
            CrouchPlayers();
            break;
        case ButtonInput::DashLeft:
            for (MyPlayerCharacter* player : players)
                player->DashToDirection(kLeft);
            break;
        case ButtonInput::DashRight:
            for (MyPlayerCharacter* player : players)
                player->DashToDirection(kRight);
            break;
        case ButtonInput::DashUp:
            for (MyPlayerCharacter* player : players) {
                if (IsCrouching(*player))
                    StandUpPlayer(*player);
                player->DashToDirection(kUp);
            }
            break;
        case ButtonInput::DashDown:
            for (MyPlayerCharacter* player : players) {
                // Decided for each character, so one command can crouch those on the ground and
                // dash those in the air.
                if (Grounded(*player))
                    CrouchPlayer(*player);
                else
                    player->DashToDirection(kDown);
            }
            break;
        case ButtonInput::WalkToTarget:
            // The position is read once, here; OnButtonSymbolTargetPositionChanged takes the later
            // moves of the marker.
            if (ButtonSymbolTarget* marker = buttonSymbolTarget.Get()) {
                MovePlayers(marker->GetTransform().Position());
            } else {
                for (MyPlayerCharacter* player : players)
                    player->GetLocomotion().Stop();
            }
            break;
        case ButtonInput::RotateLeft:
            StartRotation(leftRotation);
            break;
        case ButtonInput::RotateRight:
            StartRotation(rightRotation);
            break;
    }
}

// Left and right are walks to a point too, at x = -100 or 100, not a lasting direction. The target
// is shared, while the forward vector passed with it is each character's own.
void MovementManager::MovePlayers(const glm::vec3& target) {
    for (MyPlayerCharacter* player : Players())
        player->GetLocomotion().SetTarget(target, player->GetTransform().Forward(), StopThresh);
}

void MovementManager::CrouchPlayers() {
    for (MyPlayerCharacter* player : Players())
        CrouchPlayer(*player);
}

bool MovementManager::IsCrouching(const MyPlayerCharacter& player) const {
    // Without the authored pose an empty layer would read as crouching.
    if (!crouchStateAsset)
        return false;
    toolkit::CharacterAnimator* animator = player.Animator();
    // No separate flag records crouching: the state on playerLayer is the record, set by
    // CrouchPlayer and reset by StandUpPlayer. Another state put on that layer would make a
    // crouched character read as standing.
    return animator && animator->GetState(playerLayer) == crouchStateAsset;
}

void MovementManager::CrouchPlayer(MyPlayerCharacter& player) {
    if (toolkit::CharacterAnimator* animator = player.Animator(); animator && crouchStateAsset)
        animator->SetState(crouchStateAsset, playerLayer, avatarMask, weight, transitionTime,
                           crouchSpeed);
    // The capsule changes at once, while the pose is given transitionTime, 0.25 seconds, to blend
    // in.
    SetCapsule(player, crouchHeight, kCrouchingCenter);
    player.GetLocomotion().SetDirectionalDirection(glm::vec3(0.0f));
    player.GetLocomotion().Stop();
}

// Undoes the pose and the capsule of CrouchPlayer, but does not resume the walk that crouching
// stopped.
void MovementManager::StandUpPlayer(MyPlayerCharacter& player) {
    if (toolkit::CharacterAnimator* animator = player.Animator())
        animator->ResetState(playerLayer, transitionTime);
    SetCapsule(player, playerHeight, kStandingCenter);
}

void MovementManager::StartRotation(const glm::quat& rotation) {
    if (geometryIsRotating)
        return;
    if (!geometry) {
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                           "\": the scene has no object named \"Geometry\" to turn; " +
                           ButtonInputName(inputValue) + " ignored");
        return;
    }
    // All characters are checked before any is touched, so one in the air refuses the turn for the
    // whole roster and leaves the others walking. An empty roster passes, and the geometry turns
    // alone.
    const std::vector<MyPlayerCharacter*> players = Players();
    for (MyPlayerCharacter* player : players)
        if (!Grounded(*player))
            return;
    // Stopped before the turn begins, since a Stop command sent during it would be ignored.
    for (MyPlayerCharacter* player : players)
        player->GetLocomotion().Stop();
    StartRoutine(RotateGeometry(rotation));
}

// The rotation is taken by value because the routine lives on across frames, after the call that
// started it has returned.
engine::Routine MovementManager::RotateGeometry(glm::quat rotation) {
    // Stays set from before the first wait until the final rotation is written, so no command is
    // applied to a half-turned level.
    geometryIsRotating = true;
    // With reduced motion the room is not seen sweeping round: a quick veil hides the turn, which
    // keeps its time and its end for the game's rules.
    if (GameSettings::ReducedMotion())
        SceneTransitions::Veil(rotationDuration);
    engine::Transform& turning = geometry->GetTransform();

    // The first character rides inside a bubble under the geometry, its controller off, so the
    // turn carries it instead of the floor sliding away beneath it.
    engine::Ref<MyPlayerCharacter> rider;
    engine::Ref<engine::Object> carrier;
    const std::vector<MyPlayerCharacter*> players = Players();
    if (!players.empty()) {
        MyPlayerCharacter& player = *players.front();
        // Held through a Ref, not the raw pointer, because it is read again only after the turn,
        // when the character may be gone.
        rider.Reset(&player);
        const engine::TemplateRef& bubble = IsCrouching(player) ? sphereCrouchPrefab : spherePrefab;
        engine::Object* copy = nullptr;
        if (bubble) {
            copy = engine::Instantiate(bubble, player.Bounds().center,
                                       player.GetTransform().Rotation(), &turning);
        } else {
            ReportMissing(IsCrouching(player) ? "sphereCrouchPrefab" : "spherePrefab",
                          "the character turns without its bubble");
        }
        // Empty when no bubble was made, which skips the clean-up at the end.
        carrier.Reset(copy);
        if (player.characterController)
            player.characterController->SetEnabled(false);
        // Without a bubble the character hangs from the geometry itself, so the turn still carries
        // it.
        player.GetTransform().SetParent(copy ? &copy->GetTransform() : &turning, true);
    }

    // Both ends are fixed before the first frame and each step is blended between them, so
    // rounding does not build up from frame to frame. Multiplying on the right turns about the
    // geometry's own axes: from 90 degrees about z, leftRotation ends at 180.
    const glm::quat from = turning.Rotation();
    const glm::quat to = from * rotation;
    const double start = engine::Time::Now();
    // The geometry is fetched through its Ref again after each wait, as it may have been destroyed
    // meanwhile; the reference taken above serves only before the first wait.
    while (geometry) {
        const float elapsed = static_cast<float>(engine::Time::Now() - start);
        // Leaving here keeps the easing input below 1, however long a frame lasts.
        if (elapsed >= rotationDuration)
            break;
        geometry->GetTransform().SetRotation(
            glm::slerp(from, to, toolkit::Easing::QuadInOut(elapsed / rotationDuration)));
        co_await engine::NextFrame{};
    }
    // The last step drawn falls short of the end, for instance at 0.98 of 1.0 seconds, so the
    // exact rotation is written here. Otherwise each turn would start from the error of the one
    // before.
    if (geometry)
        geometry->GetTransform().SetRotation(to);
    geometryIsRotating = false;

    if (MyPlayerCharacter* player = rider.Get()) {
        player->GetTransform().SetParent(nullptr, true);
        // Stood up about the centre the bubble carried before its capsule comes back: hung from
        // the tilted feet, the capsule would start up to a height away, inside a wall.
        player->GetLocomotion().StandUpright();
        if (player->characterController)
            player->characterController->SetEnabled(true);
    }
    // The character must have left the bubble by now, since it was attached beneath it.
    if (engine::Object* copy = carrier.Get())
        GetObject().GetWorld().DestroyNow(*copy);
    co_await engine::NextFrame{};
}

void MovementManager::OnButtonSymbolTargetPositionChanged(glm::vec3 position) {
    MovePlayers(position);
}

// No Stop is sent, so walks already under way are left as they are.
void MovementManager::OnButtonSymbolTargetDestroyed() {
    buttonSymbolTarget.Reset();
}

glm::vec3 MovementManager::ModifiedSwitchBoxPosition(const glm::vec3& point,
                                                     bool& becomeKinematicOut) const {
    becomeKinematicOut = false;
    // The first match ends the search: overlapping boxes do not add up, and the corrected point is
    // not tested against the other boxes.
    for (const engine::Ref<NoEntryBox>& box : noEntryBoxes) {
        if (box && box->ContainsPoint(point)) {
            becomeKinematicOut = box->becomeKinematic;
            return box->ModifiedPoint(point);
        }
    }
    return point;
}

void MovementManager::ReportMissing(const char* field, const char* consequence) const {
    engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": field " + field +
                       " is not set; " + consequence);
}

void MovementManager::Start() {
    if (!level)
        ReportMissing("level", "no character will move");
    // Reaches only the characters in the roster at this moment; one added later gets no manager
    // from here.
    for (MyPlayerCharacter* player : Players())
        player->movement.Reset(this);
    if (!crouchStateAsset)
        ReportMissing("crouchStateAsset", "characters cannot crouch");

    engine::World& world = GetObject().GetWorld();
    // May find nothing; that is reported only when a turn is asked for, so a level that never
    // turns needs no such object.
    geometry.Reset(world.Find("Geometry"));
    // Emptied first, so that another start does not list the boxes twice.
    noEntryBoxes.clear();
    for (NoEntryBox* box : world.FindAll<NoEntryBox>())
        noEntryBoxes.emplace_back(box);
}

void MovementManager::DumpState(nlohmann::json& state) const {
    state["inputValue"] = ButtonInputName(inputValue);
    state["geometryIsRotating"] = geometryIsRotating;
    if (engine::Object* button = LastPressedButton.Get())
        state["LastPressedButton"] = button->Path();
    else
        state["LastPressedButton"] = nullptr;
}

// A field left off this list keeps the default from the class, as playerLayer and avatarMask do.
void MovementManager::Register(engine::ComponentRegistry& registry) {
    registry.AddComponent<MovementManager>("MovementManager", kExecutionOrder, [](auto& type) {
        type.Field("level", &MovementManager::level)
            .Field("crouchStateAsset", &MovementManager::crouchStateAsset)
            .Field("spherePrefab", &MovementManager::spherePrefab)
            .Field("sphereCrouchPrefab", &MovementManager::sphereCrouchPrefab);
    });
}

}  // namespace game
