#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/PointerHandler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/controls/ButtonObjectBase.h"

namespace engine {
class Material;
class MeshRenderer;
class Object;
class TextMesh;
}  // namespace engine

namespace game {

// One box of the 3D level select: labelled with its place in the catalogue, it loads its level
// the moment a finger touches it (not on release). A locked box (LevelEnabled false) ignores
// touches, shows its label in `matDisabled`, dims its body and shows its padlock; a completed
// level's box shows its check mark. A press only counts while the box is seen inside `rect` of
// the main camera's view. A completed level's box also shows the fewest taps it was completed
// with, and a star beside them when they make par (LevelTaps). Built by LevelSelectManager from
// its box template. Main thread only.
class LevelSelectBox : public engine::Component, public engine::PointerHandler {
public:
    // A locked box's body turns this far towards grey and keeps this much of its brightness.
    static constexpr float kLockedGreyness = 0.7f;
    static constexpr float kLockedBrightness = 0.8f;

    // The number on the box; set in the template.
    engine::Ref<engine::TextMesh> text;
    // The box body; set in the template.
    engine::Ref<engine::MeshRenderer> boxRenderer;
    // Label materials: locked, enabled and released, pressed; set in the template.
    std::shared_ptr<engine::Material> matDisabled;
    std::shared_ptr<engine::Material> matOff;
    std::shared_ptr<engine::Material> matOn;
    // Shown while the level is locked (a padlock); optional, set in the template.
    engine::Ref<engine::Object> lockedMark;
    // Shown when the level has been completed (a check mark); optional, set in the template.
    engine::Ref<engine::Object> completedMark;
    // Shows the fewest taps ("7 taps") once the level has a count; optional, set in the template.
    engine::Ref<engine::TextMesh> tapsLabel;
    // Shown beside the taps when they make par (a star); optional, set in the template.
    engine::Ref<engine::Object> parMark;
    // Where the box must be seen for a touch to count; the whole view.
    ButtonObjectBase::Rect rect;
    // The level the box loads; written when the grid is built.
    int32_t levelNumber = 0;

    bool LevelEnabled() const { return levelEnabled; }
    // Locks or unlocks the box; a change sets the label material (matOff or matDisabled), the
    // body's brightness and the padlock.
    void SetLevelEnabled(bool value);
    bool Pressed() const { return pressed; }
    // A change logs, sets the label material and, when pressed, plays the level's sound and
    // loads the scene "Level" + levelNumber.
    void SetPressed(bool value);
    bool Completed() const { return completed; }
    // Shows or hides the check mark.
    void SetCompleted(bool value);
    // Shows the fewest taps of the level, or nothing when it has no count; with the star when
    // `madePar`.
    void SetBestTaps(std::optional<int32_t> taps, bool madePar);

    // The label's text: `number` in decimal.
    void SetNumberText(int32_t number);
    // The body's material (the row's).
    void SetBoxMaterial(const std::shared_ptr<engine::Material>& material);

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerEnter(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

    // Hides the check mark, the taps and the star, and shows the unlocked look until the grid
    // says otherwise.
    void Awake() override;
    void DumpState(nlohmann::json& state) const override;

private:
    void SetLabelMaterial(const std::shared_ptr<engine::Material>& material);
    void ApplyLockedLook();
    bool IsInsideRect() const;

    bool levelEnabled = true;
    bool pressed = false;
    bool completed = false;
    std::optional<int32_t> bestTaps;
    bool madePar = false;
};

}  // namespace game
