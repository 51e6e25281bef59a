/*
 * Takes the game from boot to its first scene in two halves, split by the profile load. Start
 * stamps the time, indexes the character templates and hands OnComplete to the save profiles;
 * OnComplete then reads the global variables, builds the player's model, stores it and chooses
 * what to open. The opening normally goes through AfterTitle, which counts from startTime_, so
 * Start must have run first. When no character or level can be had, OpenLevelSelect logs the
 * reason and goes there directly.
 */
#include "game/flow/StartScene.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Ref.h"
#include "game/flow/LaunchRequest.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

constexpr const char* kCharacterName = "CharacterName";
constexpr const char* kLevelNumber = "LevelNumber";
constexpr const char* kPlayer = "Player";
constexpr const char* kLevelSelect = "LevelSelect";

// Nearest whole number, halves to the even neighbour; nothing or NaN is 0, and values beyond
// int32 stop at its ends.
int32_t RoundToInt32(std::optional<float> value) {
    if (!value || std::isnan(*value))
        return 0;
    // A double holds both int32 limits exactly, which a float does not. In the default rounding
    // mode 2.5 gives 2 and 3.5 gives 4. The range tests must come before the cast, since casting
    // an out-of-range double to int32 is undefined; infinities are caught there too.
    double rounded = std::nearbyint(static_cast<double>(*value));
    if (rounded >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (rounded <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

}  // namespace

void StartScene::Awake() {
    engine::Time::SetTargetFrameRate(kTargetFrameRate);
}

void StartScene::Start() {
    // Taken before the load, so loading counts towards the title's time: a load of 0.5 s leaves
    // 0.7 s of the 1.2 to wait.
    startTime_ = engine::Time::Now();
    engine::Log::Info("StartScene : Start()");
    characterDict.clear();
    for (const engine::LazyTemplate& character : characters)
        if (character)
            characterDict[character.Name()] = character;
    toolkit::SaveProfiles& profiles = toolkit::SaveProfiles::Require();
    int32_t profile = profiles.CurrentProfile();
    engine::Log::Info("profile = " + std::to_string(profile));
    engine::Callback<> onComplete;
    onComplete.Set(this, &StartScene::OnComplete);
    // The dictionary must be filled by now, because OnComplete looks the saved name up in it.
    profiles.Load(profile, std::move(onComplete));
}

void StartScene::OnComplete() {
    engine::Log::Info("StartScene : OnComplete()");
    toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();

    std::optional<toolkit::GlobalValue> nameValue = globals.Get(kCharacterName);
    // A missing value, or one with no text form, becomes the empty name and normally ends at the
    // default character below.
    std::string name = nameValue ? nameValue->AsText().value_or("") : "";
    if (!characterDict.contains(name)) {
        engine::Log::Info("Invalid Name : " + name);
        name = kDefaultCharacter;
    }
    // Looked up again because the default character may itself have no template.
    auto character = characterDict.find(name);
    if (character == characterDict.end()) {
        OpenLevelSelect("no character template named \"" + name + "\" among the " +
                        std::to_string(characters.size()) + " characters");
        return;
    }
    // The file was read and checked when the boot scene loaded; only a cache cleared since can
    // keep the model from being built now.
    std::string error;
    engine::TemplateRef model = character->second.Load(&error);
    if (!model) {
        OpenLevelSelect(error);
        return;
    }
    globals.Set(kPlayer, toolkit::GlobalValue(std::move(model)));
    // A scene asked for at launch takes the place of the next level. When it cannot be loaded
    // (logged, and reported by a headless launcher) the boot goes on as usual.
    if (LaunchRequest* request = LaunchRequest::Find(); request && !request->Opened()) {
        // The action may run after this object is gone, so it holds a Ref and tests it, and it
        // finds the request afresh. If the request has vanished or fails to open, the next level
        // opens with false, as the title has had its time by then.
        AfterTitle([boot = engine::Ref<StartScene>(this)] {
            LaunchRequest* asked = LaunchRequest::Find();
            if (boot && (!asked || !asked->Open()))
                boot->OpenNextLevel(false);
        });
        return;
    }
    OpenNextLevel(true);
}

void StartScene::AfterTitle(std::function<void()> open) const {
    // Passes a moment, not a delay: a start at 3.0 gives 4.2.
    SceneTransitions::Change(std::move(open), startTime_ + kTitleSeconds);
}

void StartScene::OpenNextLevel(bool afterTitle) {
    toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();
    std::optional<toolkit::GlobalValue> levelValue = globals.Get(kLevelNumber);
    // With no saved number the current level counts as 0.
    int32_t current = RoundToInt32(levelValue ? levelValue->AsNumber() : std::nullopt);
    if (!scenesData || scenesData->GetLevelCount() == 0) {
        OpenLevelSelect(scenesData ? "the level catalogue " + scenesData->AssetPath() + " is empty"
                                   : std::string("the boot scene has no level catalogue"));
        return;
    }
    int32_t next = scenesData->GetNextLevelNumber(current);
    engine::Log::Info("levelNumber = " + std::to_string(current));
    engine::Log::Info("nextLevelNumber = " + std::to_string(next));
    // The number is fixed here and copied into the action. The action uses scenesData without
    // testing it, relying on the check above.
    auto open = [boot = engine::Ref<StartScene>(this), next] {
        if (boot && !boot->scenesData->LoadLevel(next))
            boot->OpenLevelSelect("the level " + std::to_string(next) + " cannot be loaded");
    };
    if (afterTitle) {
        AfterTitle(std::move(open));
    } else {
        open();
    }
}

void StartScene::OpenLevelSelect(const std::string& why) {
    engine::SceneManager& scenes = engine::Engine::Get().Scenes();
    engine::Log::Error("StartScene (scene " + scenes.ActiveSceneName() + "): " + why +
                       "; opening the level select");
    // The last resort: if this scene fails to load as well, the failure is only logged.
    if (engine::Status status = scenes.LoadScene(kLevelSelect); !status)
        engine::Log::Error(status.Message());
}

}  // namespace game
