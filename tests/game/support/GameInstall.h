#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "game/GameComponents.h"
#include "game/services/GameServices.h"
#include "sdk/ads/HouseAdPresenter.h"
#include "toolkit/Toolkit.h"

namespace test {

// Puts what a game run stands on into `engine`: the toolkit with its save profiles in `dataDir`,
// the game's components and its services, with house adverts shown by `presenter` (or closed at
// once without one). For the test programs that build their own engine (the app's, the levels').
inline void InstallGame(engine::Engine& engine, const std::string& dataDir,
                        std::shared_ptr<sdk::ads::HouseAdPresenter> presenter = nullptr) {
    EXPECT_TRUE(toolkit::Install(engine, {dataDir, 1}));
    game::RegisterGameComponents(engine.Registry());
    game::ServiceOptions options;
    options.dataDir = dataDir;
    options.presenter = std::move(presenter);
    engine.AddSubsystem(std::make_unique<game::GameServices>(std::move(options)));
}

}  // namespace test
