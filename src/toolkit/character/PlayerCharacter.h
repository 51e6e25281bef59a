#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/assets/EnumNames.h"
#include "toolkit/character/Character.h"

namespace engine {
class ComponentRegistry;
}

namespace toolkit {

// A character the user may steer. Its input mode, authored as "inputMode", says how the
// steering axis moves it: not at all (the game gives every order itself), along the axis as a
// direction on the ground, or along x only as in a side-scroller. The axis is fed each frame by
// whatever reads the device (keys or an on-screen stick); only changes of the axis give an
// order, so orders from the game stand while the user does nothing. Main thread only.
class PlayerCharacter : public Character {
public:
    // How user input moves the character.
    enum class InputMode {
        // Not at all.
        None,
        // axis.x along world x, axis.y along world z.
        Directional,
        // axis.x along world x only.
        SideScrollX,
    };

    // The authored input mode; every shipped character uses None.
    InputMode inputMode = InputMode::None;

    // Sets the user's steering axis for the coming frames, -1..1 on each axis.
    void SetInputAxis(const glm::vec2& axis) { inputAxis_ = axis; }
    glm::vec2 InputAxis() const { return inputAxis_; }

    void Update() override;

    // Registers "PlayerCharacter" with the fields of Character and its own.
    static void Register(engine::ComponentRegistry& registry);

private:
    glm::vec2 inputAxis_{0.0f};
    glm::vec3 lastInputDirection_{0.0f};
};

}  // namespace toolkit

template <>
struct engine::EnumNames<toolkit::PlayerCharacter::InputMode> {
    static constexpr std::array<std::string_view, 3> names = {"none", "directional", "sideScrollX"};
};
