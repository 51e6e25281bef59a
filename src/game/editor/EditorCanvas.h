#pragma once

#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "engine/input/ScreenButtonInput.h"

namespace game {

class EditorView;

// The part of the editor's screen that is the level: every pointer that no palette button takes
// lands here. One finger edits (the session's LevelEditor: down, drags, up, or a long press when
// it is held still for kLongPressSeconds); a finger the editor leaves alone (the select tool on
// empty space) pans the view, and so do two fingers together, which take back what the first
// finger had begun. A screen control covering the whole screen under the others; on the view's
// object beside EditorView. Main thread only.
class EditorCanvas : public engine::ScreenButtonInput {
public:
    static constexpr float kLongPressSeconds = 0.5f;
    // A finger that strays less than this from where it went down is held still, as a fraction
    // of the screen's height.
    static constexpr float kStillFraction = 0.02f;

    void Awake() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnDisable() override;

private:
    struct Finger {
        glm::vec2 down{0.0f};
        glm::vec2 now{0.0f};
        double downTime = 0.0;
        bool strayed = false;
    };
    enum class Mode { None, Edit, Pan, TwoFingerPan, Spent };

    EditorView* View() const;
    glm::vec2 FingersMiddle() const;

    std::map<int, Finger> fingers_;
    Mode mode_ = Mode::None;
    int editingFinger_ = -1;
    glm::vec2 panFrom_{0.0f};
};

}  // namespace game
