#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/menus/ButtonCharacterSelect.h"

namespace engine {
class ScreenLabel;
}
namespace toolkit {
class Character;
}

namespace game {

// The character select: four characters on a carousel of slots at x = -6, -3, 0, 3, 6 (the two
// ends are one slot, so four characters fill a ring 12 units long). Holding an arrow walks them
// all one way, a character leaving one end coming back at the other; on release the next
// character to reach the centre is chosen: the ring snaps to its slots, "Player" and
// "CharacterName" take the choice, the profile is saved, the name is shown and "changePlayer"
// is recorded. Touching a character (CharacterClickable), the list button or the back action
// returns to the level select. Main thread only.
class CharacterSelect : public engine::Component {
public:
    using MoveState = ButtonCharacterSelect::MoveState;

    // Spacing of the carousel's slots, units.
    static constexpr float characterDistance = 3.0f;
    // Half the width of the centre band in which a walking character is caught, units.
    static constexpr float kCentreBand = 0.05f;

    // The carousel in its fixed order; authored.
    std::vector<engine::Ref<toolkit::Character>> characters;
    // Shows the chosen character's name; authored.
    engine::Ref<engine::ScreenLabel> characterNameText;
    // The model templates of the four characters; authored.
    engine::TemplateRef JamesModel;
    engine::TemplateRef GrandpaModel;
    engine::TemplateRef GrandmaModel;
    engine::TemplateRef DogModel;

    bool IsCharacterMoving() const { return isCharacterMoving; }
    MoveState MoveInput() const { return moveInput; }
    // The arrow held now; a change to Left or Right while the ring stands starts it walking.
    void SetMoveInput(MoveState value);

    // Turns the ring so that the character named `characterName` stands at the centre; nothing
    // when no carousel character has that name.
    void CenteringCharacter(const std::string& characterName);
    // The slot a position snaps to: -6, -3, 0, 3 or 6 (a border goes to the lower slot).
    static float RoundedXPosition(float xPos);
    // Whether median - deviation <= value <= median + deviation.
    static bool WithinRange(float value, float median, float deviation);
    // Snaps every character to its slot and turns it to the camera; the ring stands.
    void StopCharacters();
    // Makes `character` the player's choice (globals, save, label, analytics).
    void SetPlayerCharacter(toolkit::Character& character);

    // A touch on a character: the arrow sound, then the level select.
    void OnClickCharacter();
    // The list button: the click sound, then the level select.
    void OnClickList();

    void Start() override;
    void OnDestroy() override;
    void DumpState(nlohmann::json& state) const override;

private:
    engine::Routine MoveCharacters(MoveState moveDirection);
    // Whether the walk has brought `index` into the centre band this frame; a slow frame that
    // carries it across the whole band counts too.
    bool ReachedCentre(size_t index, MoveState moveDirection) const;
    static void PlaceAt(toolkit::Character& character, float x);
    void ShowName(const std::string& name);
    void OpenLevelSelect();

    bool isCharacterMoving = false;
    MoveState moveInput = MoveState::Stop;
    // Each character's x at the previous frame check of a walk.
    std::vector<float> lastX;
};

}  // namespace game
