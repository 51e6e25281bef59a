/*
 * Shows and sounds the end of a level: a celebration at the goal, a splash after a fall.
 * LevelManager calls CelebrateGoal or ShowFall once it has marked the level as ending, then waits
 * a fixed time before the fade. Both put an invisible cover over the screen for that wait. For a
 * catalogue level the goal must be recorded before CelebrateGoal, because the banner counts what
 * Progress still lacks.
 */
#include "game/flow/LevelMoments.h"

#include <algorithm>
#include <set>

#include "engine/assets/Instantiate.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/flow/Gate.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Progress.h"
#include "game/flow/ScenesData.h"
#include "game/player/MyPlayerCharacter.h"
#include "toolkit/animation/BodyMask.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

// How long an effect's copy stays before it is removed, seconds.
constexpr double kEffectLifetime = 2.5;
// The cheer goes on the top layer, over a crouch.
constexpr int kCheerLayer = toolkit::CharacterAnimator::kLayerCount - 1;
constexpr float kCheerBlendSeconds = 0.15f;
// Above a character's head, where the sparks of the gate rise from, units.
constexpr float kGateSparkHeight = 1.2f;
// How far up from the bottom of the view the fall's splash shows, viewport units.
constexpr float kSplashHeight = 0.04f;

engine::Object& ScreenObject(const char* name, engine::Object* parent = nullptr) {
    engine::World& world = engine::Engine::Get().GetWorld();
    return world.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
}

// Adds one centred text line as a child of the banner, sorted one step above the panel so that the
// panel does not hide it.
engine::ScreenLabel& AddLine(engine::Object& banner, const char* name, const std::string& text,
                             float offsetY, float fontSize, bool bold) {
    auto& label = ScreenObject(name, &banner).AddComponent<engine::ScreenLabel>();
    label.text = text;
    label.anchor = engine::Anchor::Center;
    label.offset = {0.0f, offsetY};
    label.fontSize = fontSize;
    label.bold = bold;
    label.sortOrder = LevelMoments::kSortOrder + 1;
    return label;
}

// Counts catalogue entries missing from the completed set, so a completed number outside the
// catalogue cannot lower the result: levels 1, 2, 3 with 1 and 3 completed leave 1.
int32_t LevelsNotCompleted(const ScenesData* catalogue) {
    if (!catalogue)
        return 0;
    std::set<int32_t> completed = Progress::CompletedLevels(catalogue);
    return static_cast<int32_t>(
        std::count_if(catalogue->LevelNumbers.begin(), catalogue->LevelNumbers.end(),
                      [&completed](int32_t number) { return !completed.contains(number); }));
}

}  // namespace

// Null without an engine or when the world holds no LevelMoments; LevelManager then goes straight
// to the fade.
LevelMoments* LevelMoments::instance() {
    if (!engine::Engine::Exists())
        return nullptr;
    return engine::Engine::Get().GetWorld().Singleton<LevelMoments>();
}

// `firstTimeAllDone` matters only when nothing remains. With 12 levels, 3 remaining gives "3
// levels to go"; 0 gives "All 12 levels complete", or the special line the first time.
std::string LevelMoments::RemainingText(int32_t remaining, int32_t levelCount,
                                        bool firstTimeAllDone) {
    if (remaining > 1)
        return std::to_string(remaining) + " levels to go";
    if (remaining == 1)
        return "1 level to go";
    if (firstTimeAllDone)
        return "Every level complete!";
    return "All " + std::to_string(levelCount) + " levels complete";
}

void LevelMoments::Awake() {
    claimed_ = GetObject().GetWorld().ClaimSingleton(*this);
}

void LevelMoments::CelebrateGoal(LevelManager& level) {
    PlaySound(goalSound);
    // Only the first gate found sends up sparks; a level without one still gets the cheer and the
    // banner.
    for (Gate* gate : GetObject().GetWorld().FindAll<Gate>()) {
        Burst(goalEffect,
              gate->GetTransform().Position() + glm::vec3(0.0f, kGateSparkHeight, 0.0f));
        break;
    }
    Cheer(level);
    ShowBanner(level);
    GuardTaps();
}

// The sound and the tap cover come before the camera checks, so they happen even when the splash
// cannot be placed.
void LevelMoments::ShowFall(const MyPlayerCharacter& character) {
    PlaySound(fallSound);
    GuardTaps();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return;
    glm::vec3 seen = camera->WorldToViewportPoint(character.GetTransform().Position());
    // A depth of zero or less is not in front of the camera, so no point on the bottom edge
    // matches it.
    if (seen.z <= 0.0f)
        return;
    // The character is out of sight below; the splash rises from the bottom edge it left by.
    float x = std::clamp(seen.x, 0.05f, 0.95f);
    // Keeping the character's depth puts the splash at the same distance from the camera. The
    // clamp keeps it in view: a fall at x = -0.3 splashes at 0.05.
    Burst(fallEffect, camera->ViewportToWorldPoint({x, kSplashHeight, seen.z}));
}

void LevelMoments::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) {
    if (engine::Audio* audio = engine::Engine::Get().GetSubsystem<engine::Audio>())
        audio->PlayOneShot(clip);
}

// Spawns an unrotated copy of the effect and schedules its removal at once, so callers have
// nothing to clean up. An unset effect does nothing.
void LevelMoments::Burst(const engine::TemplateRef& effect, const glm::vec3& where) {
    if (!effect)
        return;
    engine::Object* copy = engine::Instantiate(effect, where, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (copy)
        copy->GetWorld().Destroy(*copy, kEffectLifetime);
}

void LevelMoments::Cheer(LevelManager& level) {
    for (const engine::Ref<MyPlayerCharacter>& player : level.players) {
        if (!player)
            continue;
        // Stopped first, so that a walk under way does not carry on through the celebration.
        player->GetLocomotion().Stop();
        // Turned to the player, who watches from in front of the level.
        player->GetLocomotion().FaceDirection({0.0f, 0.0f, -1.0f});
        if (toolkit::CharacterAnimator* animator = player->Animator(); animator && cheerState)
            animator->SetState(cheerState, kCheerLayer, toolkit::BodyMask(), 1.0f,
                               kCheerBlendSeconds, 1.0f);
    }
}

void LevelMoments::ShowBanner(const LevelManager& level) {
    const ScenesData* catalogue = level.scenesData.get();
    int32_t remaining = LevelsNotCompleted(catalogue);
    bool firstTimeAllDone = false;
    toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    if (remaining == 0 && globals) {
        // A missing value, or one that is not a boolean, counts as not yet said.
        std::optional<toolkit::GlobalValue> said = globals->Get(kAllLevelsSaid);
        firstTimeAllDone = !(said && said->AsBool().value_or(false));
        // Needs its own save: the goal's save has already run by the time the banner is built. It
        // is skipped when the flag could not be set.
        if (firstTimeAllDone && globals->Set(kAllLevelsSaid, true))
            toolkit::SaveProfiles::Require().Save();
    }
    engine::Object& banner = ScreenObject("GoalBanner");
    // A ScreenButton used purely as a backdrop: it gets no ScreenButtonInput, unlike the tap
    // cover.
    auto& panel = banner.AddComponent<engine::ScreenButton>();
    panel.anchor = engine::Anchor::Center;
    panel.offset = {0.0f, 150.0f};
    panel.size = {1120.0f, 300.0f};
    panel.cornerRadius = 0.25f;
    panel.color = {0.08f, 0.11f, 0.2f, 0.82f};
    panel.sortOrder = kSortOrder;
    const int32_t number = level.LevelNumber();
    // A scene name without a number leaves the level number at -1, which gives the plain title; 0
    // still counts as a number.
    AddLine(banner, "Title",
            number >= 0 ? "Level " + std::to_string(number) + " complete" : "Level complete",
            200.0f, 104.0f, true);
    int32_t count = catalogue ? catalogue->GetLevelCount() : 0;
    AddLine(banner, "Remaining", RemainingText(remaining, count, firstTimeAllDone), 82.0f, 58.0f,
            false);
}

// Covers the screen with a fully transparent button that takes the presses, so taps during the
// wait do not reach the controls beneath it.
void LevelMoments::GuardTaps() {
    engine::Object& guard = ScreenObject("TapGuard");
    auto& cover = guard.AddComponent<engine::ScreenButton>();
    cover.anchor = engine::Anchor::Center;
    cover.offset = {0.0f, 0.0f};
    // Far larger than the view, reaching 4000 units each way from the centre, so the screen's
    // shape does not matter.
    cover.size = {8000.0f, 8000.0f};
    cover.color = glm::vec4(0.0f);
    // One step below the banner's panel, which keeps the cover behind the banner.
    cover.sortOrder = kSortOrder - 1;
    guard.AddComponent<engine::ScreenButtonInput>();
}

}  // namespace game
