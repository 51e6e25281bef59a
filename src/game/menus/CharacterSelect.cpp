/*
 * Runs a carousel of characters along the x axis, where the one at x = 0 is the chosen one. Start
 * centres the current choice; after that SetMoveInput records what the arrows ask for and starts
 * the MoveCharacters routine if nothing walks. The routine reads moveInput only when a character
 * reaches the centre, and there goes on, reverses or stops. Stopping snaps the ring to its slots
 * and stores the centred character in the globals and the save.
 */
#include "game/menus/CharacterSelect.h"

#include <cmath>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenLabel.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/flow/SceneTransitions.h"
#include "game/services/SoundManager.h"
#include "sdk/analytics/Analytics.h"
#include "toolkit/character/Character.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

constexpr const char* kPlayer = "Player";
constexpr const char* kCharacterName = "CharacterName";
constexpr const char* kLevelSelect = "LevelSelect";
// Where a walk sends the characters: far beyond either end of the ring.
constexpr float kWalkTarget = 100.0f;
// The ring's length: four slots 3 apart.
constexpr float kRingLength = 12.0f;
// A step longer than this is a wrap from one end of the ring to the other, not a walk.
constexpr float kLongestStep = 3.0f;

// Nearest whole number, halves to the even neighbour.
float RoundHalfEven(float value) {
    return std::nearbyint(value);
}

// The name of what "Player" holds: a live object's or a template's root name.
std::optional<std::string> ChosenModelName() {
    // An unset value, one that is no object and an empty object all give no name. A template
    // without a "name" gives an empty name instead, so Start then reports a missing character and
    // does not fall back to "CharacterName".
    std::optional<toolkit::GlobalValue> value = toolkit::GlobalVariables::Require().Get(kPlayer);
    std::optional<toolkit::GlobalObject> model = value ? value->AsObject() : std::nullopt;
    if (!model || model->Empty())
        return std::nullopt;
    if (model->object)
        return model->object->Name();
    return model->templateRef->root.value("name", std::string());
}

// Without a sound manager this is silent, and the caller carries on.
void PlaySound(SoundManager::SoundIndex sound) {
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(sound);
}

}  // namespace

void CharacterSelect::Start() {
    // The action holds a reference that is tested on use, not a bare pointer, so it does nothing
    // once the component is gone.
    engine::Screen::SetBackAction([select = engine::Ref<CharacterSelect>(this)] {
        if (select)
            select->OnClickList();
    });
    std::optional<std::string> name = ChosenModelName();
    if (!name) {
        // The boot always sets it; a scene opened some other way still shows the saved name.
        std::optional<toolkit::GlobalValue> saved =
            toolkit::GlobalVariables::Require().Get(kCharacterName);
        name = saved ? saved->AsText().value_or("") : "";
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() +
                           "\": the global \"Player\" holds no model; centring \"" + *name +
                           "\" from \"CharacterName\"");
    }
    // This search only serves the report: CenteringCharacter returns silently when the name is not
    // found, and the label shows the name either way.
    bool onCarousel = false;
    for (const engine::Ref<toolkit::Character>& character : characters)
        onCarousel = onCarousel || (character && character->GetObject().Name() == *name);
    if (!onCarousel)
        engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": field characters " +
                           "holds no character named \"" + *name +
                           "\" (the global \"Player\"); the carousel stays as placed");
    CenteringCharacter(*name);
    ShowName(*name);
}

void CharacterSelect::OnDestroy() {
    engine::Screen::SetBackAction({});
}

// Shifts the whole ring so that the named character lands on 0. With characters at -3, 0, 3 and 6
// and the chosen one at 6, the offsets -9, -6, -3 and 0 become 3, 6, -3 and 0.
void CharacterSelect::CenteringCharacter(const std::string& characterName) {
    toolkit::Character* chosen = nullptr;
    for (const engine::Ref<toolkit::Character>& character : characters) {
        if (character && character->GetObject().Name() == characterName) {
            chosen = character.Get();
            break;
        }
    }
    if (!chosen)
        return;
    // Read once before anything moves, since the loop below moves the chosen character too.
    // Rounding drops small placement errors.
    float centre = RoundHalfEven(chosen->GetTransform().Position().x);
    if (centre == 0.0f)
        return;
    for (const engine::Ref<toolkit::Character>& character : characters) {
        if (!character)
            continue;
        // An offset past the end of the slots -3 to 6 comes in at the other end, a shift by the
        // ring's length: -9 becomes 3, -6 becomes 6 and 9 becomes -3.
        float e = RoundHalfEven(character->GetTransform().Position().x - centre);
        float x = e;
        if (e < -6.0f)
            x = 3.0f;
        else if (e < -3.0f)
            x = 6.0f;
        else if (e >= 7.0f)
            x = -3.0f;
        PlaceAt(*character, x);
    }
}

// Snaps to the nearest of the slots -6, -3, 0, 3 and 6. The limits lie midway, a tie goes to the
// lower slot (4.5 gives 3), and anything beyond an end gets the end slot. On the ring -6 and 6 are
// the same place, 12 apart.
float CharacterSelect::RoundedXPosition(float xPos) {
    if (xPos <= -4.5f)
        return -6.0f;
    if (xPos <= -1.5f)
        return -3.0f;
    if (xPos <= 1.5f)
        return 0.0f;
    if (xPos <= 4.5f)
        return 3.0f;
    return 6.0f;
}

// Both ends of the range count as inside.
bool CharacterSelect::WithinRange(float value, float median, float deviation) {
    return median - deviation <= value && value <= median + deviation;
}

// During a walk the value is only stored, so letting go of an arrow does not stop the characters
// between slots; the running routine acts on it at the next centre crossing.
void CharacterSelect::SetMoveInput(MoveState value) {
    if (value == moveInput)
        return;
    moveInput = value;
    if (value != MoveState::Stop && !isCharacterMoving)
        StartRoutine(MoveCharacters(value));
}

// One walk in one direction, running across frames until StopCharacters clears isCharacterMoving.
// The character standing at 0 counts as centred from the first pass, so an input released before
// it has left the band settles on it again.
engine::Routine CharacterSelect::MoveCharacters(MoveState moveDirection) {
    engine::Log::Info(
        "MoveCharacters : " +
        std::string(engine::EnumNames<MoveState>::names[static_cast<size_t>(moveDirection)]));
    if (characterNameText)
        characterNameText->SetEnabled(false);
    isCharacterMoving = true;
    const bool left = moveDirection == MoveState::Left;
    lastX.assign(characters.size(), 0.0f);
    for (size_t i = 0; i < characters.size(); ++i) {
        toolkit::Character* character = characters[i].Get();
        if (!character)
            continue;
        float x = character->GetTransform().Position().x;
        // A character resting at the end the ring walks towards is moved to the other end first,
        // or it would walk out of the row. The limit of 5.4 leaves some tolerance around the slot
        // at 6.
        if (left && x <= -5.4f)
            PlaceAt(*character, 6.0f);
        else if (!left && x >= 5.4f)
            PlaceAt(*character, -6.0f);
        // The target lies far outside the ring, so characters are wrapped at 6 or -6 long before
        // they could arrive and halt.
        character->GetLocomotion().SetTarget(glm::vec3(left ? -kWalkTarget : kWalkTarget, 0, 0),
                                             std::nullopt, 0.0f);
        // Read again after PlaceAt, so the jump across the ring is not taken for a step.
        lastX[i] = character->GetTransform().Position().x;
    }
    bool runInOppositeDir = false;
    while (true) {
        // StopCharacters ran in the previous pass. For a reversal the new walk is awaited here, so
        // this routine ends only after that one.
        if (!isCharacterMoving) {
            if (runInOppositeDir)
                co_await MoveCharacters(moveInput);
            co_return;
        }
        for (size_t i = 0; i < characters.size(); ++i) {
            toolkit::Character* character = characters[i].Get();
            if (!character)
                continue;
            float x = character->GetTransform().Position().x;
            if (ReachedCentre(i, moveDirection)) {
                // The ring is snapped before the choice is stored. Leaving the loop is fine
                // because StopCharacters has already placed every character.
                if (moveInput == MoveState::Stop) {
                    StopCharacters();
                    SetPlayerCharacter(*character);
                    break;
                }
                // The opposite arrow is held: the ring is squared up at the centre and turned
                // round, and the character passing there is not stored as the choice.
                if (moveInput != moveDirection) {
                    StopCharacters();
                    runInOppositeDir = true;
                    break;
                }
            } else if (left && x <= -6.0f) {
                // Round the ring by its whole length: a slow frame's overshoot past the end
                // is kept, so the characters stay 3 apart.
                PlaceAt(*character, x + kRingLength);
            } else if (!left && x >= 6.0f) {
                PlaceAt(*character, x - kRingLength);
            }
            // Taken after any wrap, so the next pass measures its step from the new end of the
            // ring.
            lastX[i] = character->GetTransform().Position().x;
        }
        co_await engine::NextFrame{};
    }
}

// The caller has to skip empty entries first, as the reference is used here without a test.
// Without a recorded position, before equals x and only the band test can succeed.
bool CharacterSelect::ReachedCentre(size_t index, MoveState moveDirection) const {
    float x = characters[index]->GetTransform().Position().x;
    if (WithinRange(x, 0.0f, kCentreBand))
        return true;
    // At a low frame rate one step can be longer than the band is wide: a character that went
    // from one side of it to the other since the last check has reached the centre as well.
    float before = index < lastX.size() ? lastX[index] : x;
    if (std::fabs(x - before) > kLongestStep)
        return false;
    // Both sides must lie outside the band: for a band narrower than 0.4, a step from 0.4 to -0.5
    // counts as a crossing to the left.
    if (moveDirection == MoveState::Left)
        return before > kCentreBand && x < -kCentreBand;
    return before < -kCentreBand && x > kCentreBand;
}

// Clearing the flag ends the walk at the routine's next pass. Snapping removes the drift of the
// walk: 0.2, 3.2, -2.8 and -5.8 become 0, 3, -3 and -6.
void CharacterSelect::StopCharacters() {
    isCharacterMoving = false;
    for (const engine::Ref<toolkit::Character>& character : characters) {
        if (!character)
            continue;
        PlaceAt(*character, RoundedXPosition(character->GetTransform().Position().x));
        character->GetLocomotion().FaceDirection(glm::vec3(0.0f, 0.0f, -1.0f));
    }
}

// Any name other than the three tested gets JamesModel. Start later looks for the stored
// template's root name among the characters, so that name has to equal the carousel object's name.
void CharacterSelect::SetPlayerCharacter(toolkit::Character& character) {
    const std::string& name = character.GetObject().Name();
    engine::TemplateRef model = JamesModel;
    if (name == "Grandpa")
        model = GrandpaModel;
    else if (name == "Grandma")
        model = GrandmaModel;
    else if (name == "Dog")
        model = DogModel;
    toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();
    // Both globals are set before Save runs, so they already hold the new choice by then.
    globals.Set(kPlayer, toolkit::GlobalValue(model));
    globals.Set(kCharacterName, toolkit::GlobalValue(name));
    // A failed save has logged its line; the choice still holds for this run.
    if (toolkit::SaveProfiles* profiles = toolkit::SaveProfiles::Find())
        profiles->Save();
    ShowName(name);
    sdk::analytics::Analytics::RecordEvent("changePlayer", {{"characterName", name}});
}

void CharacterSelect::OnClickCharacter() {
    PlaySound(SoundManager::SoundIndex::ArrowButton);
    OpenLevelSelect();
}

// Also the screen's back action. It does not wait for a walk to end; leaving in the middle of one
// keeps the choice stored last.
void CharacterSelect::OnClickList() {
    PlaySound(SoundManager::SoundIndex::UIButton);
    OpenLevelSelect();
}

void CharacterSelect::DumpState(nlohmann::json& state) const {
    state["isCharacterMoving"] = isCharacterMoving;
    state["moveInput"] = static_cast<int32_t>(moveInput);
}

// The controller is off while the position is written, so the jump is a plain placement and not a
// move through the controller. Its former state is restored: one that was disabled stays disabled.
// Height and depth are reset to 0, which keeps the row straight.
void CharacterSelect::PlaceAt(toolkit::Character& character, float x) {
    engine::CharacterController* controller = character.Controller();
    bool wasEnabled = controller && controller->Enabled();
    if (controller)
        controller->SetEnabled(false);
    character.GetTransform().SetPosition(glm::vec3(x, 0.0f, 0.0f));
    if (controller && wasEnabled)
        controller->SetEnabled(true);
}

// Brings back the label that MoveCharacters hides, so during a walk, reversals included, no name
// shows until the ring settles.
void CharacterSelect::ShowName(const std::string& name) {
    if (!characterNameText)
        return;
    characterNameText->text = name;
    characterNameText->SetEnabled(true);
}

void CharacterSelect::OpenLevelSelect() {
    // Through the fade; a scene that cannot be loaded is logged there.
    SceneTransitions::LoadScene(kLevelSelect);
}

}  // namespace game
