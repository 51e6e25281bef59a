#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/scene/Ref.h"
#include "game/controls/ButtonObjectBase.h"

namespace game {

class LevelSelectManager;

// A scroll arrow of the 3D level select: while held, the grid keeps scrolling in `direction`
// one row at a time; released, the step under way finishes. Uses the control buttons' press
// model and glow without the on-screen test (a press always counts and a held arrow never lets
// go by itself), and sends nothing to a movement manager. Main thread only.
class LevelSelectArrowButton : public ButtonObjectBase {
public:
    // Which way an arrow scrolls the grid; stored as a 32-bit integer.
    enum class MoveState : int32_t { Stop = 0, Up = 1, Down = 2 };

    // What the arrow sends while held: Up or Down; authored.
    MoveState direction = MoveState::Up;
    // The grid it scrolls; authored.
    engine::Ref<LevelSelectManager> levelSelect;

    // The base's start, then no on-screen test.
    void Start() override;
    void Update() override {}

protected:
    void DidChangePressed(bool bPressed) override;
    bool SendsMovementCommands() const override { return false; }
};

}  // namespace game

template <>
struct engine::EnumNames<game::LevelSelectArrowButton::MoveState> {
    static constexpr std::array<std::string_view, 3> names = {"Stop", "Up", "Down"};
};
