#pragma once

#include <memory>
#include <string>

#include "game/services/GameServices.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace test {

// Holds the throw-away data folder of a GameTestEngine. A base class so that the folder is made
// before the engine and removed after it: the services write their last analytics queue at
// shutdown.
struct GameTestDataFolder {
    TempAssets data_;
};

// A headless engine with the toolkit installed, the game's components registered and its services
// running against a throw-away data folder (saves and the analytics queue); answers from the
// services arrive in the frame after each request.
class GameTestEngine : private GameTestDataFolder, public TestEngine {
public:
    explicit GameTestEngine(game::ServiceOptions options = {},
                            std::string assetsDir = QT_TEST_ASSETS_DIR);

    game::GameServices& Services() { return *services_; }
    const std::string& DataDir() const { return data_.Dir(); }

private:
    game::GameServices* services_ = nullptr;
};

}  // namespace test
