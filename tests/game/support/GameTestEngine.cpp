/*
 * Adds the game's components and services to the plain test engine, with a throw-away data folder
 * unless the caller names one.
 */
#include "game/support/GameTestEngine.h"

#include "game/GameComponents.h"
#include "toolkit/Toolkit.h"

namespace test {

GameTestEngine::GameTestEngine(game::ServiceOptions options, std::string assetsDir)
    : TestEngine(std::move(assetsDir)) {
    game::RegisterGameComponents(Registry());
    if (options.dataDir.empty())
        options.dataDir = data_.Dir();
    // Set whatever the caller passed.
    options.deterministic = true;
    services_ = &Engine().AddSubsystem(std::make_unique<game::GameServices>(std::move(options)));
}

}  // namespace test
