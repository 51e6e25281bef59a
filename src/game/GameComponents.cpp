#include "game/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/flow/ScenesData.h"
#include "game/services/AdManager.h"
#include "game/services/AdSettings.h"
#include "game/services/AnalyticsInit.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.AddAsset<ScenesData>("ScenesData").Field("LevelNumbers", &ScenesData::LevelNumbers);
    registry.AddAsset<AdSettings>("AdSettings")
        .Field("testAdUnitId", &AdSettings::testAdUnitId)
        .Field("realAdUnitId", &AdSettings::realAdUnitId);
    registry.AddComponent<AdManager>("AdManager").Field("settings", &AdManager::settings);
    registry.AddComponent<AnalyticsInit>("AnalyticsInit");
}

}  // namespace game
