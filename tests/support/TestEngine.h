#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Status.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace test {

// A headless engine for one test: the repository's assets, the log captured (and kept off the
// console), helpers to build objects in code or from a short JSON scene and to run frames.
class TestEngine {
public:
    explicit TestEngine(std::string assetsDir = QT_TEST_ASSETS_DIR);

    engine::Engine& Engine() { return engine_; }
    engine::World& World() { return engine_.GetWorld(); }
    engine::ComponentRegistry& Registry() { return engine_.Registry(); }
    engine::LogCapture& Log() { return log_; }

    engine::Object& CreateObject(std::string name, engine::Object* parent = nullptr);
    // Loads a scene from JSON text and swaps it in at once (as the end of a frame would).
    engine::Status LoadScene(const std::string& json, const std::string& name = "Test");
    void RunFrames(int count) { engine_.RunHeadlessFrames(count); }
    // Runs frames until `seconds` of game time have passed.
    void RunSeconds(double seconds);

private:
    // Declared first: the capture must outlive the engine so shutdown lines are caught too.
    engine::LogCapture log_;
    engine::Engine engine_;
};

}  // namespace test
