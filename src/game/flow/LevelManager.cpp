#include "game/flow/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/CustomLevelPlay.h"
#include "game/flow/LevelMoments.h"
#include "game/flow/LevelTaps.h"
#include "game/flow/Progress.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "game/player/MyPlayerCharacter.h"
#include "game/services/AdManager.h"
#include "sdk/analytics/Analytics.h"
#include "toolkit/animation/CharacterAnimator.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

constexpr const char* kLevelNumber = "LevelNumber";
constexpr const char* kCharacterName = "CharacterName";
constexpr const char* kLevelSelect = "LevelSelect";

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Number globals are floats; the level keeps whole numbers. Out-of-range and NaN values give the
// nearest int32 (0 for NaN) instead of undefined behaviour.
int32_t TruncateToInt32(float value) {
    // NaN fails both range comparisons below, so it has to be caught before the cast.
    if (std::isnan(value))
        return 0;
    // The bound is 2 to the power 31, because a float cannot hold 2147483647 exactly. Values
    // inside the range lose their fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t ReadWholeNumber(std::string_view name) {
    std::optional<toolkit::GlobalValue> value = toolkit::GlobalVariables::Require().Get(name);
    // A missing global and one that is not a number both end up as 0.
    std::optional<float> number = value ? value->AsNumber() : std::nullopt;
    return number ? TruncateToInt32(*number) : 0;
}

}  // namespace

std::optional<int32_t> LevelManager::ParseLevelNumber(std::string_view sceneName) {
    std::string rest(sceneName);
    // The search resumes at the cut, not at the beginning, so a "Level" formed by joining the two
    // sides is left in: "LeLevelvel3" becomes "Level3", which then fails the digit test.
    for (size_t at = rest.find("Level"); at != std::string::npos; at = rest.find("Level", at))
        rest.erase(at, 5);

    size_t begin = 0, end = rest.size();
    while (begin < end && IsWhiteSpace(rest[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(rest[end - 1]))
        --end;
    bool negative = false;
    if (begin < end && (rest[begin] == '+' || rest[begin] == '-')) {
        negative = rest[begin] == '-';
        ++begin;
    }
    // Nothing left, or only a sign, is not a number: "Level" and "Level-" both give nothing.
    if (begin == end)
        return std::nullopt;
    // Accumulated as a negative number so that the int32 minimum parses too.
    int64_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return std::nullopt;
        // For "Level12" the value goes 0, -1, -12, and is turned to 12 after the loop.
        value = value * 10 - (rest[i] - '0');
        // Checked after each digit, so a long run of digits stops here well before the int64 could
        // overflow.
        if (value < std::numeric_limits<int32_t>::min())
            return std::nullopt;
    }
    if (!negative) {
        // The positive range is one shorter than the negative: "Level-2147483648" parses,
        // "Level2147483648" does not.
        if (-value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        value = -value;
    }
    return static_cast<int32_t>(value);
}

void LevelManager::Start() {
    engine::Engine& engine = engine::Engine::Get();
    startTime_ = engine::Time::Now();
    const CustomLevelPlay* custom = CustomLevelPlay::Find();
    custom_ = custom && custom->Plays(engine.Scenes().ActiveSceneName());
    if (std::optional<int32_t> parsed = ParseLevelNumber(engine.Scenes().ActiveSceneName());
        parsed && !custom_)
        levelNumber = *parsed;
    engine::Log::Info("Level Number = " + std::to_string(levelNumber));
    // The platform's back action (Escape, the back gesture) leaves the level for the list.
    ownsBackAction_ = true;
    engine::Screen::SetBackAction([level = engine::Ref<LevelManager>(this)] {
        if (level)
            level->GoToLevelSelect();
    });

    if (engine::Input* input = engine.GetSubsystem<engine::Input>())
        input->scenePressed.Attach(this, &LevelManager::CountTap);

    toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();
    if (GetCurrentLevel() != levelNumber) {
        globals.Set(kCurrentLevel, levelNumber);
        globals.Set(kRetryCount, 0);
    }

    players.clear();
    for (engine::Object* object : engine.GetWorld().FindAllWithTag(kPlayer)) {
        auto* player = object->GetComponent<MyPlayerCharacter>();
        if (!player)
            continue;
        players.emplace_back(player);
        player->OnDestroyEvent.Attach(this, &LevelManager::RemovePlayerFromList);
    }

    std::optional<toolkit::GlobalValue> chosen = globals.Get(kPlayer);
    std::optional<toolkit::GlobalObject> model = chosen ? chosen->AsObject() : std::nullopt;
    // A level opened straight from the command line has no chosen model yet: the characters keep
    // the model they were authored with.
    if (!model || !model->templateRef)
        return;
    for (const engine::Ref<MyPlayerCharacter>& player : players) {
        toolkit::CharacterAnimator* animator = player->Animator();
        if (animator && animator->HasModel())
            animator->ChangeModel(model->templateRef);
    }
}

void LevelManager::CountTap(engine::Object& /*pressed*/) {
    // Taps during the goal's celebration or a fade out do not count towards the level.
    if (!Leaving())
        ++taps_;
}

int32_t LevelManager::GetCurrentLevel() const {
    return ReadWholeNumber(kCurrentLevel);
}

int32_t LevelManager::GetRetryCount() const {
    return ReadWholeNumber(kRetryCount);
}

void LevelManager::RemovePlayerFromList(MyPlayerCharacter& player) {
    // Matches by address. Finding nothing is a normal case: PlaneSky may have removed a character
    // before ResetPlane removes it again.
    auto found = std::find_if(players.begin(), players.end(),
                              [&player](const auto& member) { return member.Get() == &player; });
    if (found != players.end())
        players.erase(found);
}

bool LevelManager::Leaving() const {
    // A second ending (two characters in the gate in one step, the retry button as the last one
    // falls, a tap during the celebration) would record or count the level twice.
    return ending_ || engine::Engine::Get().Scenes().LoadPending();
}

void LevelManager::Goal() {
    if (Leaving())
        return;
    ending_ = true;
    goalReached_ = true;
    OnGoalReached.Raise();
    if (custom_) {
        CustomGoal();
        return;
    }
    toolkit::GlobalVariables& globals = toolkit::GlobalVariables::Require();
    Progress::RecordGoal(levelNumber, scenesData.get());
    LevelTaps::RecordCompletion(levelNumber, taps_);
    engine::Log::Info("Level taps = " + std::to_string(taps_));
    globals.Set(kLevelNumber, levelNumber);
    // A failed save has logged its line; the player goes on to the next level all the same.
    toolkit::SaveProfiles::Require().Save();

    std::optional<toolkit::GlobalValue> nameValue = globals.Get(kCharacterName);
    std::string characterName = nameValue ? nameValue->AsText().value_or("") : "";
    int32_t retryCount = GetRetryCount();
    sdk::analytics::EventParameters parameters{
        {"levelNumber", levelNumber},
        {"characterName", characterName},
        {"retryCount", retryCount},
    };
    engine::Log::Info("CustomData: levelNumber = " + std::to_string(levelNumber) +
                      " characterName = " + characterName +
                      " retryCount = " + std::to_string(retryCount));
    sdk::analytics::Analytics::RecordEvent("levelCompleted", std::move(parameters));

    std::function<void()> leave = [catalogue = scenesData, number = levelNumber] {
        LoadAfterGoal(catalogue, number);
    };
    if (LevelMoments* moments = LevelMoments::instance()) {
        moments->CelebrateGoal(*this);
        StartRoutine(LeaveAfter(LevelMoments::kCelebrationSeconds, std::move(leave)));
        return;
    }
    SceneTransitions::Change(std::move(leave));
}

void LevelManager::LoadAfterGoal(std::shared_ptr<ScenesData> catalogue, int32_t number) {
    if (number == -1 || !catalogue || catalogue->IsLastLevelNumber(number)) {
        LoadScene(kLevelSelect);
        return;
    }
    // A catalogue entry whose scene is missing must not strand the player in a finished level.
    if (!catalogue->LoadLevel(catalogue->GetNextLevelNumber(number)))
        LoadScene(kLevelSelect);
}

void LevelManager::CustomGoal() {
    // A level of the player's own is no step of the catalogue: nothing is saved or recorded.
    const double seconds = engine::Time::Now() - startTime_;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    engine::Log::Info("Level taps = " + std::to_string(taps_));
    engine::Log::Info("Custom level goal: " + engine::Engine::Get().Scenes().ActiveSceneName() +
                      " after " + text + " s");
    std::function<void()> leave = [seconds] {
        if (CustomLevelPlay* custom = CustomLevelPlay::Find())
            custom->ReachedGoal(seconds);
    };
    if (LevelMoments* moments = LevelMoments::instance()) {
        moments->CelebrateGoal(*this);
        StartRoutine(LeaveAfter(LevelMoments::kCelebrationSeconds, std::move(leave)));
        return;
    }
    SceneTransitions::Change(std::move(leave));
}

engine::Routine LevelManager::LeaveAfter(double seconds, std::function<void()> leave) {
    co_await engine::Seconds{seconds};
    SceneTransitions::Change(std::move(leave));
}

void LevelManager::ReloadScene() {
    if (Leaving())
        return;
    ending_ = true;
    SceneTransitions::Change([level = engine::Ref<LevelManager>(this)] {
        if (level)
            level->Restart();
    });
}

void LevelManager::LastCharacterFell(MyPlayerCharacter& character) {
    if (Leaving())
        return;
    ending_ = true;
    std::function<void()> restart = [level = engine::Ref<LevelManager>(this)] {
        if (level)
            level->Restart();
    };
    if (LevelMoments* moments = LevelMoments::instance()) {
        moments->ShowFall(character);
        StartRoutine(LeaveAfter(LevelMoments::kFallSeconds, std::move(restart)));
        return;
    }
    SceneTransitions::Change(std::move(restart));
}

void LevelManager::Restart() {
    toolkit::GlobalVariables::Require().Set(kRetryCount, GetRetryCount() + 1);
    if (AdManager* ads = AdManager::instance())
        ads->ShowAd();
    // From where the level came: the build list, a file, or a level made in the game.
    if (engine::Status status = engine::Engine::Get().Scenes().ReloadActiveScene(); !status)
        engine::Log::Error(status.Message());
}

void LevelManager::DumpState(nlohmann::json& state) const {
    state["levelNumber"] = levelNumber;
    state["taps"] = taps_;
    nlohmann::json roster = nlohmann::json::array();
    for (const engine::Ref<MyPlayerCharacter>& player : players)
        roster.push_back(player ? nlohmann::json(player->GetObject().Path()) : nlohmann::json());
    state["players"] = std::move(roster);
}

void LevelManager::OnDestroy() {
    // Only the back action it set: a level that never started (the editor's picture of it)
    // leaves the screen's own alone.
    if (ownsBackAction_)
        engine::Screen::SetBackAction({});
}

void LevelManager::GoToLevelSelect() {
    if (Leaving())
        return;
    ending_ = true;
    if (custom_) {
        SceneTransitions::Change([] {
            if (CustomLevelPlay* custom = CustomLevelPlay::Find())
                custom->Leave();
        });
        return;
    }
    SceneTransitions::LoadScene(kLevelSelect);
}

void LevelManager::LoadScene(std::string_view name) {
    if (engine::Status status = engine::Engine::Get().Scenes().LoadScene(name); !status)
        engine::Log::Error(status.Message());
}

}  // namespace game
