#include "game/flow/ScenesData.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"

namespace game {

int32_t ScenesData::GetLevelCount() const {
    return static_cast<int32_t>(LevelNumbers.size());
}

int32_t ScenesData::GetLevelNumberForIndex(int32_t index) const {
    // Callers stay inside the catalogue; an outside index answers 0 instead of reading past it.
    if (index < 0 || index >= GetLevelCount())
        return 0;
    return LevelNumbers[static_cast<size_t>(index)];
}

bool ScenesData::IsLastLevelNumber(int32_t levelNumber) const {
    return !LevelNumbers.empty() && LevelNumbers.back() == levelNumber;
}

int32_t ScenesData::GetNextLevelNumber(int32_t currentLevelNumber) const {
    ShowLevelNumbers();
    // An empty catalogue has no level to go to; 0 names no scene, so the load fails visibly.
    if (LevelNumbers.empty())
        return 0;
    for (size_t i = 0; i < LevelNumbers.size(); ++i) {
        if (LevelNumbers[i] != currentLevelNumber)
            continue;
        return i + 1 < LevelNumbers.size() ? LevelNumbers[i + 1] : LevelNumbers.front();
    }
    return LevelNumbers.front();
}

bool ScenesData::LoadLevel(int32_t levelNumber) const {
    engine::Log::Info("LoadLevel : " + std::to_string(levelNumber));
    engine::Status status = engine::Engine::Get().Scenes().LoadScene(SceneName(levelNumber));
    if (!status)
        engine::Log::Error(status.Message());
    return static_cast<bool>(status);
}

void ScenesData::ShowLevelNumbers() const {
    engine::Log::Info("ShowLevelNumbers");
    for (int32_t number : LevelNumbers)
        engine::Log::Info(std::to_string(number));
}

std::string ScenesData::SceneName(int32_t levelNumber) {
    return "Level" + std::to_string(levelNumber);
}

}  // namespace game
