#pragma once

#include <memory>
#include <string>

#include "game/services/GameServices.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace test {

// A headless engine with the toolkit installed, the game's components registered and its services
// running against a throw-away data folder (saves and the analytics queue); answers from the
// services arrive in the frame after each request.
class GameTestEngine : public TestEngine {
public:
    explicit GameTestEngine(game::ServiceOptions options = {},
                            std::string assetsDir = QT_TEST_ASSETS_DIR);

    game::GameServices& Services() { return *services_; }
    const std::string& DataDir() const { return data_.Dir(); }

private:
    TempAssets data_;
    game::GameServices* services_ = nullptr;
};

}  // namespace test
