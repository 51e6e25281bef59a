/*
 * Runs one box of the level grid: a touch passes the lock and view checks to reach SetPressed,
 * which loads the level at once. The setters store the box's state and bring the label, marks and
 * body into line with it. ApplyLockedLook derives the body colour from both the lock and the row's
 * material, so a change of either runs it again.
 */
#include "game/menus/LevelSelectBox.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "game/services/SoundManager.h"

namespace game {

void LevelSelectBox::Awake() {
    if (completedMark)
        completedMark->SetActive(false);
    if (lockedMark)
        lockedMark->SetActive(false);
    SetBestTaps(std::nullopt, false);
}

void LevelSelectBox::SetLevelEnabled(bool value) {
    if (value == levelEnabled)
        return;
    levelEnabled = value;
    SetLabelMaterial(levelEnabled ? matOff : matDisabled);
    ApplyLockedLook();
}

void LevelSelectBox::SetCompleted(bool value) {
    completed = value;
    if (completedMark)
        completedMark->SetActive(value);
}

void LevelSelectBox::SetBestTaps(std::optional<int32_t> taps, bool par) {
    bestTaps = taps;
    // Par counts only together with a taps count; without one the star stays hidden. A count of 0
    // is still a count and reads "0 taps".
    madePar = taps && par;
    if (tapsLabel) {
        tapsLabel->text = !taps ? "" : std::to_string(*taps) + (*taps == 1 ? " tap" : " taps");
    }
    if (parMark)
        parMark->SetActive(madePar);
}

// Leaves the lock check to the pointer handlers. Ignoring a repeated value means that an exit
// after a release does nothing and a second touch while held doesn't load the level again.
void LevelSelectBox::SetPressed(bool value) {
    if (value == pressed)
        return;
    engine::Log::Info(std::string("Level Select Box : pressed ") + (pressed ? "True" : "False"));
    pressed = value;
    SetLabelMaterial(pressed ? matOn : matOff);
    if (!pressed)
        return;
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::ArrowButton);
    std::string scene = ScenesData::SceneName(levelNumber);
    // Through the fade; a scene that cannot be loaded is logged there.
    SceneTransitions::LoadScene(scene);
}

void LevelSelectBox::SetNumberText(int32_t number) {
    if (text)
        text->text = std::to_string(number);
}

void LevelSelectBox::SetBoxMaterial(const std::shared_ptr<engine::Material>& material) {
    if (!boxRenderer)
        return;
    boxRenderer->SetSharedMaterial(material);
    // The new material brings its own colour, so a locked box has to be dimmed again; this lets
    // the material and the lock be set in either order.
    ApplyLockedLook();
}

void LevelSelectBox::OnPointerDown(const engine::PointerEvent& /*event*/) {
    if (levelEnabled && IsInsideRect())
        SetPressed(true);
}

void LevelSelectBox::OnPointerUp(const engine::PointerEvent& /*event*/) {
    if (levelEnabled)
        SetPressed(false);
}

void LevelSelectBox::OnPointerEnter(const engine::PointerEvent& /*event*/) {}

void LevelSelectBox::OnPointerExit(const engine::PointerEvent& /*event*/) {
    if (levelEnabled)
        SetPressed(false);
}

void LevelSelectBox::DumpState(nlohmann::json& state) const {
    state["levelEnabled"] = levelEnabled;
    state["pressed"] = pressed;
    state["completed"] = completed;
    state["bestTaps"] = bestTaps ? nlohmann::json(*bestTaps) : nlohmann::json();
    state["madePar"] = madePar;
}

void LevelSelectBox::SetLabelMaterial(const std::shared_ptr<engine::Material>& material) {
    if (text && material)
        text->SetFontMaterial(material);
}

void LevelSelectBox::ApplyLockedLook() {
    if (lockedMark)
        lockedMark->SetActive(!levelEnabled);
    if (!boxRenderer || !boxRenderer->SharedMaterial())
        return;
    // The row's colour, dimmed on this box alone while it is locked; unlocked boxes keep
    // sharing the row's material.
    if (levelEnabled && !boxRenderer->HasOwnMaterial())
        return;
    // Read from the shared material and not the box's own, so that repeated calls don't dim an
    // already dimmed colour and unlocking can bring the row's colour back.
    const glm::vec4 rowColor = boxRenderer->SharedMaterial()->color;
    glm::vec3 grey(glm::dot(glm::vec3(rowColor), glm::vec3(0.3f, 0.59f, 0.11f)));
    // Pure red has a grey of 0.3: the mix gives (0.51, 0.21, 0.21) and the brightness factor
    // (0.408, 0.168, 0.168).
    glm::vec3 locked = glm::mix(glm::vec3(rowColor), grey, kLockedGreyness) * kLockedBrightness;
    boxRenderer->Material().color = levelEnabled ? rowColor : glm::vec4(locked, rowColor.w);
}

bool LevelSelectBox::IsInsideRect() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return true;
    // Tests the point of the box's transform alone, not its outline, so a box partly in view
    // counts by that point.
    const glm::vec3 viewport = camera->WorldToViewportPoint(GetTransform().Position());
    return rect.Contains({viewport.x, viewport.y});
}

}  // namespace game
