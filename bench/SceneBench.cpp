// Scene loading against parsing the same text alone, reading the game's own files, and the cost
// of one Update per component.
// Run: cmake --preset release && cmake --build --preset release && build/release/bench/bench_Scene

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"

namespace {

// Update only counts, so UpdateDispatch times the cost of reaching a component, not work done
// inside it. RegisterSpin exposes the first three fields to scene text; ticks stays out of it.
class Spin : public engine::Component {
public:
    float speed = 1.0f;
    glm::vec3 axis{0, 1, 0};
    engine::Ref<engine::Object> target;
    int ticks = 0;
    void Update() override { ++ticks; }
};

// 1,000 objects: 100 groups of a parent with 9 children, each with a component and a reference.
std::string ThousandObjectScene() {
    nlohmann::json objects = nlohmann::json::array();
    // 100 groups of one parent and nine children give 100 * (1 + 9) = 1000 objects, the number
    // LoadScene's label states.
    for (int group = 0; group < 100; ++group) {
        // The rotation reads as (group % 4) * 90, so group 6 is turned 180 degrees. The outer
        // braces around the component make a list holding one object.
        nlohmann::json parent = {{"name", "Group" + std::to_string(group)},
                                 {"position", {group, 0, 0}},
                                 {"rotation", {0, group % 4 * 90, 0}},
                                 {"components", {{{"type", "Spin"}, {"speed", 2.5}}}}};
        nlohmann::json children = nlohmann::json::array();
        for (int child = 0; child < 9; ++child) {
            // The target is written as an object naming the parent, such as Group7. Group names
            // are unique in the text, while Part names repeat in every group.
            children.push_back({{"name", "Part" + std::to_string(child)},
                                {"position", {0, child, 0}},
                                {"scale", {1, 1, 1}},
                                {"components",
                                 {{{"type", "Spin"},
                                   {"axis", {0, 0, 1}},
                                   {"target", {{"object", "Group" + std::to_string(group)}}}}}}});
        }
        parent["children"] = children;
        objects.push_back(parent);
    }
    // The indent of 2 puts line breaks and spaces into the text, so both parsers also pay for
    // skipping whitespace.
    return nlohmann::json{{"objects", objects}}.dump(2);
}

// The name "Spin" must match the "type" written by ThousandObjectScene. UpdateDispatch adds the
// class directly and does not need this.
void RegisterSpin(engine::Engine& engine) {
    engine.Registry()
        .AddComponent<Spin>("Spin")
        .Field("speed", &Spin::speed)
        .Field("axis", &Spin::axis)
        .Field("target", &Spin::target);
}

void ParseOnly(benchmark::State& state) {
    // Built before the loop, so that making the text is not timed.
    std::string text = ThousandObjectScene();
    for (auto _ : state) {
        nlohmann::json parsed = nlohmann::json::parse(text);
        // Keeps the compiler from dropping a parse whose result nobody reads.
        benchmark::DoNotOptimize(parsed);
    }
    state.SetLabel("the floor: nlohmann parse of the same text");
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMillisecond);

void LoadScene(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::string text = ThousandObjectScene();
    // The engine is declared before the loader, which is built from its world, registry, assets
    // and project, so it also outlives the loader.
    engine::Engine engine(engine::EngineOptions{QT_BENCH_ASSETS_DIR, true});
    RegisterSpin(engine);
    engine::SceneLoader loader(engine.GetWorld(), engine.Registry(), engine.Assets(),
                               engine.GetProject());
    for (auto _ : state) {
        // Parse (as a scene file is read), build, resolve references and wake: everything a
        // scene load does.
        nlohmann::json parsed;
        std::string error;
        if (!engine::JsonFile::Parse(text, "bench.json", parsed, error))
            state.SkipWithError(error.c_str());
        engine::StagedObjects staged;
        if (!loader.Stage(parsed, "bench.json", staged))
            state.SkipWithError("load failed");
        staged.Commit();
        // Clearing the world is left out of the time, but it must happen: without it each
        // iteration would add another 1000 objects to the ones before.
        state.PauseTiming();
        engine.GetWorld().DestroySceneObjects();
        state.ResumeTiming();
    }
    state.SetLabel("parse + build + resolve + wake, 1000 objects");
}
BENCHMARK(LoadScene)->Unit(benchmark::kMillisecond);

// The text of every JSON file the game ships (scenes, templates, data, materials, solutions).
std::vector<std::string> ShippedJsonTexts() {
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QT_BENCH_ASSETS_DIR)) {
        // Only the last extension counts, so a name like A.solution.json is taken too. A file that
        // cannot be read is left out, and the label's file count shows how many were used.
        if (entry.path().extension() != ".json")
            continue;
        std::string text, error;
        if (engine::RegularFile::Read(entry.path().string(), text, error) ==
            engine::RegularFile::Outcome::Read)
            texts.push_back(std::move(text));
    }
    return texts;
}

void ShippedFiles(benchmark::State& state, bool throughJsonFile) {
    // Reading the disk happens here, before the loop, so only parsing is timed.
    const std::vector<std::string> texts = ShippedJsonTexts();
    size_t bytes = 0;
    for (const std::string& text : texts)
        bytes += text.size();
    for (auto _ : state) {
        for (const std::string& text : texts) {
            nlohmann::json parsed;
            std::string error;
            if (throughJsonFile) {
                if (!engine::JsonFile::Parse(text, "shipped.json", parsed, error))
                    state.SkipWithError(error.c_str());
            } else {
                parsed = nlohmann::json::parse(text);
            }
            benchmark::DoNotOptimize(parsed);
        }
    }
    // One iteration parses every text once, so the total is the size of one pass times the number
    // of passes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetLabel(std::to_string(texts.size()) + " files, " + std::to_string(bytes / 1024) +
                   " KB, each parsed and dropped");
}
// The library's own parser over every shipped file, against what the game reads them with.
BENCHMARK_CAPTURE(ShippedFiles, Library, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ShippedFiles, JsonFile, true)->Unit(benchmark::kMillisecond);

void UpdateDispatch(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine(engine::EngineOptions{QT_BENCH_ASSETS_DIR, true});
    engine::World& world = engine.GetWorld();
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("Spinner").AddComponent<Spin>();
    // Runs the starts before the loop, so that the first timed pass does not pay for them.
    world.RunPendingStarts();
    for (auto _ : state)
        world.RunUpdate();
    // The 1000 must match the number of objects created above, or the rate per item is wrong.
    state.SetItemsProcessed(state.iterations() * 1000);
    state.SetLabel("one Update pass over 1000 components; see ns per item");
}
BENCHMARK(UpdateDispatch);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
