/*
 * Builds a grid of level boxes from the level catalogue and scrolls it by whole rows while an
 * arrow is held. Start fills the grid through CreateButtons and CreateBox and settles the upper
 * scroll limit on the way. SetMoveInput records the arrow and starts the MoveButtons routine if
 * the grid is still; the running routine rereads moveInput at each row it reaches, so the two work
 * together through moveInput and buttonsAreMoving. The click handlers play a sound, and three of
 * them go on to another scene or the editor.
 */
#include "game/menus/LevelSelectManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/editor/LevelLibrary.h"
#include "game/flow/LevelTaps.h"
#include "game/flow/Progress.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "game/menus/LevelGrid.h"
#include "game/menus/LevelSelectBox.h"
#include "game/menus/MyLevelsPage.h"
#include "game/services/SoundManager.h"
#include "toolkit/save/SaveProfiles.h"

namespace game {
namespace {

constexpr const char* kCharacterSelect = "CharacterSelect";
// Closer than this the container has arrived, units.
constexpr float kArrivalDistance = 0.01f;

// The tolerance is a millionth of the larger height, so near 3 a difference below 0.000003 counts
// as equal. The denormal floor keeps it above zero when both heights are 0; the strict comparison
// would otherwise call them different.
bool SameHeight(float a, float b) {
    float scale = std::max(std::fabs(a), std::fabs(b));
    float tolerance = std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

void PlayClick() {
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::UIButton);
}

}  // namespace

void LevelSelectManager::Start() {
    CreateButtons();
    // Back on the list leaves the game; what the player reached is on disk first.
    engine::Screen::SetBackAction([] {
        // Without profiles there is nothing to save, and the quit is still requested.
        if (toolkit::SaveProfiles* profiles = toolkit::SaveProfiles::Find())
            profiles->Save();
        engine::Engine::Get().RequestQuit();
    });
}

void LevelSelectManager::OnDestroy() {
    engine::Screen::SetBackAction({});
}

void LevelSelectManager::CreateButtons() {
    boxes.clear();
    if (!scenesData) {
        ReportField("scenesData", "is not set; the grid stays empty");
        return;
    }
    LevelGrid grid = LevelGrid::Begin(*scenesData);
    int32_t count = scenesData->GetLevelCount();
    // Three rows of 3 units fit the view, and the range is what lies beyond: 5 rows give 15 - 9 =
    // 6, two scroll steps, while 2 rows give -3, which TargetHeight treats as no range.
    maxY = 3 * grid.rows - 9;
    if (count == 0)
        engine::Log::Error(
            scenesData->AssetPath() +
            " /LevelNumbers: the catalogue has no levels; the level select is empty");
    if (buttonMaterials.empty())
        ReportField("buttonMaterials", "is empty; the boxes keep their template's material");
    if (!levelSelectBoxPrefab) {
        ReportField("levelSelectBoxPrefab", "is not set; the grid stays empty");
        return;
    }
    std::set<int32_t> completed = Progress::CompletedLevels(scenesData.get());
    std::map<int32_t, int32_t> bestTaps = LevelTaps::All();
    for (int32_t i = 0; i < count; ++i) {
        LevelSelectBox* box = CreateBox(i, grid.nextLevelNumber);
        // Every box comes from the same template, so the first failure ends the loop instead of
        // repeating its error; boxes made before it stay.
        if (!box)
            return;
        box->SetCompleted(completed.contains(box->levelNumber));
        if (auto best = bestTaps.find(box->levelNumber); best != bestTaps.end())
            box->SetBestTaps(best->second,
                             LevelTaps::MakesPar(best->second, LevelTaps::Par(box->levelNumber)));
        boxes.emplace_back(box);
    }
}

LevelSelectBox* LevelSelectManager::CreateBox(int32_t index, int32_t nextLevelNumber) {
    // With five columns, index 7 falls in row 1, column 2, which puts the box at x = 3 * 2 - 6 = 0
    // and y = 3 - 3 = 0.
    int32_t row = index / kColumns;
    int32_t column = index % kColumns;
    glm::vec3 position(yMoveValue * static_cast<float>(column) - 6.0f,
                       3.0f - yMoveValue * static_cast<float>(row), 0.0f);
    engine::Transform* parent = buttonContainer ? &buttonContainer->GetTransform() : nullptr;
    engine::Object* object = engine::Instantiate(levelSelectBoxPrefab, position,
                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    if (!object)
        return nullptr;
    auto* box = object->GetComponent<LevelSelectBox>();
    if (!box) {
        ReportField("levelSelectBoxPrefab",
                    "makes \"" + object->Path() + "\", which has no LevelSelectBox; no boxes");
        // The object is already in the world by now, so it has to be removed or it would stay
        // there as a stray.
        GetObject().GetWorld().DestroyNow(*object);
        return nullptr;
    }
    // Missing parts belong to the template, so they are reported for the first box only, not once
    // per level.
    if (index == 0 && !box->text)
        ReportField("levelSelectBoxPrefab", "has a LevelSelectBox without its text; no numbers");
    if (index == 0 && !box->boxRenderer)
        ReportField("levelSelectBoxPrefab",
                    "has a LevelSelectBox without its boxRenderer; no row colours");
    box->levelNumber = scenesData->GetLevelNumberForIndex(index);
    // The label counts places in the catalogue from 1, while locking, completion and best taps go
    // by levelNumber, which may differ from it.
    box->SetNumberText(index + 1);
    if (auto material = LevelGrid::RowMaterial(buttonMaterials, row))
        box->SetBoxMaterial(material);
    // With nextLevelNumber 8, the box of level 8 stays open and that of level 9 is locked.
    if (!EnableAllButton && nextLevelNumber < box->levelNumber)
        box->SetLevelEnabled(false);
    return box;
}

// Stop aims at y itself. At a limit the clamp gives back the same height, which MoveButtons takes
// as the sign to end: with maxY 6, Up from 3 gives 6 and Up from 6 gives 6 again.
float LevelSelectManager::TargetHeight(float y, MoveState direction) const {
    float target = y;
    if (direction == MoveState::Up)
        target = y + yMoveValue;
    else if (direction == MoveState::Down)
        target = y - yMoveValue;
    // With every row in view maxY lies at or below minY; the grid then never leaves minY.
    float low = static_cast<float>(minY);
    // The larger of the two keeps high from falling below low, which std::clamp requires.
    float high = static_cast<float>(std::max(minY, maxY));
    return std::clamp(target, low, high);
}

void LevelSelectManager::SetMoveInput(MoveState value) {
    if (value == moveInput)
        return;
    moveInput = value;
    // While a scroll runs, the new value is only stored; MoveButtons reads it at the next row, so
    // a released arrow still lets the row finish.
    if (value != MoveState::Stop && !buttonsAreMoving)
        StartRoutine(MoveButtons(value));
}

engine::Routine LevelSelectManager::MoveButtons(MoveState direction) {
    if (!buttonContainer)
        co_return;
    engine::Transform& container = buttonContainer->GetTransform();
    glm::vec3 targetPosition = container.Position();
    float height = TargetHeight(targetPosition.y, direction);
    if (SameHeight(height, targetPosition.y)) {
        buttonsAreMoving = false;
        co_await engine::NextFrame{};
        co_return;
    }
    buttonsAreMoving = true;
    targetPosition.y = height;
    // The container is looked up again on each pass because it can be destroyed while the routine
    // waits for a frame.
    while (buttonContainer) {
        glm::vec3 position = buttonContainer->GetTransform().Position();
        glm::vec3 toTarget = targetPosition - position;
        float distance = glm::length(toTarget);
        if (distance > kArrivalDistance) {
            float step = speed * engine::Time::DeltaTime();
            // At 10 units per second a frame of 0.02 s moves 0.2 units. The last step sets the
            // target itself, so the grid neither overshoots nor gathers rounding errors.
            buttonContainer->GetTransform().SetPosition(
                distance <= step ? targetPosition : position + toTarget / distance * step);
            co_await engine::NextFrame{};
            continue;
        }
        // The next row is measured from the old target, not from the actual position, which keeps
        // the rows aligned. No frame is awaited before moving on, so a held arrow scrolls without
        // a pause.
        height = TargetHeight(targetPosition.y, moveInput);
        if (SameHeight(height, targetPosition.y)) {
            buttonsAreMoving = false;
            co_await engine::NextFrame{};
            co_return;
        }
        targetPosition.y = height;
    }
    // Reached only when the container is gone in mid-scroll; a flag left true would keep
    // SetMoveInput from starting a scroll again.
    buttonsAreMoving = false;
}

void LevelSelectManager::OnClickCharacterButton() {
    PlayClick();
    // Through the fade; a scene that cannot be loaded is logged there.
    SceneTransitions::LoadScene(kCharacterSelect);
}

void LevelSelectManager::OnClickTestButton() {
    PlayClick();
}

void LevelSelectManager::OnClickMyLevels() {
    PlayClick();
    SceneTransitions::LoadScene("MyLevels");
}

void LevelSelectManager::OnClickMakeLevel() {
    PlayClick();
    LevelLibrary library = LevelLibrary::OfGame();
    if (engine::Status status =
            MyLevelsPage::EditLevel(library.FreeName("My level"), "LevelSelect");
        !status)
        engine::Log::Error(status.Message());
}

void LevelSelectManager::DumpState(nlohmann::json& state) const {
    state["maxY"] = maxY;
    state["buttonsAreMoving"] = buttonsAreMoving;
    state["moveInput"] = static_cast<int32_t>(moveInput);
}

void LevelSelectManager::ReportField(const char* field, const std::string& problem) const {
    // The problem text continues the sentence after the field name, so callers begin it with a
    // verb.
    engine::Log::Error(TypeName() + " on \"" + GetObject().Path() + "\": field " + field + " " +
                       problem);
}

}  // namespace game
