// The levels' looks: which preset a catalogue position takes, the box materials in preset
// order, ramps made from gradients, a level taking on its preset, and presets or lists that
// cannot be had.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SkyMaterial.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/FlowFixture.h"
#include "game/look/LevelLook.h"
#include "game/look/LightingSettings.h"
#include "game/look/RampAsset.h"
#include "game/look/SceneLightingData.h"
#include "game/look/SceneLightingDataContainer.h"
#include "game/support/GameTestEngine.h"
#include "toolkit/Toolkit.h"

namespace {

using game::SceneLightingData;
using game::SceneLightingDataContainer;

// Enough of a preset for tests that compare pointers or collect box materials; the other fields
// keep their defaults.
std::shared_ptr<SceneLightingData> Preset(std::shared_ptr<engine::Material> box = nullptr) {
    auto preset = std::make_shared<SceneLightingData>();
    preset->boxMaterial = std::move(box);
    return preset;
}

TEST(SceneLightingDataContainerTest, FiveLevelsShareAPresetAndThoseBeyondTakeTheLast) {
    SceneLightingDataContainer container;
    const auto first = Preset(), second = Preset(), third = Preset();
    container.SetPresets({first, second, third});
    struct Case {
        int index;
        std::shared_ptr<SceneLightingData> preset;
    };
    // Indices 0 to 4 take the first preset, 5 the second and 14 the third; 15 / 5 = 3 lies past
    // the end and falls back to the last. Of the negatives, -4 / 5 truncates to 0 while -5 / 5 is
    // -1, so both sides of that step are tried. The final case is the lowest 32-bit int, written
    // as a difference because 2147483648 does not fit in an int.
    const Case cases[] = {
        {0, first},   {4, first},  {5, second}, {14, third}, {15, third},
        {100, third}, {-1, first}, {-4, first}, {-5, first}, {-2147483647 - 1, first}};
    for (const Case& c : cases)
        EXPECT_EQ(container.GetLightingDataForIndex(c.index), c.preset) << c.index;

    // With no last preset to fall back on, the answer is null for positive and negative indices
    // alike.
    SceneLightingDataContainer empty;
    EXPECT_EQ(empty.GetLightingDataForIndex(0), nullptr);
    EXPECT_EQ(empty.GetLightingDataForIndex(-7), nullptr);
    EXPECT_TRUE(empty.GetBoxMaterials().empty());
}

TEST(SceneLightingDataContainerTest, BoxMaterialsComeInPresetOrderWithEmptyEntriesKept) {
    auto a = std::make_shared<engine::Material>();
    auto c = std::make_shared<engine::Material>();
    SceneLightingDataContainer container;
    // A preset without a box material and a null preset both leave a null in their place, so an
    // index into the result is also the index of the preset.
    container.SetPresets({Preset(a), Preset(nullptr), Preset(c), nullptr});
    const std::vector<std::shared_ptr<engine::Material>> expected = {a, nullptr, c, nullptr};
    EXPECT_EQ(container.GetBoxMaterials(), expected);
}

TEST(RampAssetTest, ATwoColourGradientGivesEvenlySpacedBlends) {
    game::RampAsset ramp;
    ramp.gradient = {{0.0f, {1.0f, 0.0f, 0.0f, 1.0f}}, {1.0f, {0.0f, 0.0f, 1.0f, 1.0f}}};
    // Five texels split the gradient into four steps, at 0, 0.25, 0.5, 0.75 and 1, so the first
    // and last texels are the pure end colours.
    ramp.size = 5;
    const std::vector<glm::vec4> texels = ramp.Texels();
    ASSERT_EQ(texels.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const float t = i / 4.0f;
        EXPECT_NEAR(texels[i].x, 1.0f - t, 1e-6f) << i;
        EXPECT_NEAR(texels[i].z, t, 1e-6f) << i;
    }
    // A single texel has no step to divide by: size - 1 is 0.
    ramp.size = 1;
    EXPECT_EQ(ramp.Texels(), std::vector<glm::vec4>{glm::vec4(1, 0, 0, 1)}) << "the first colour";

    game::RampAsset fresh;
    EXPECT_EQ(fresh.size, 16);
    EXPECT_FALSE(fresh.up);
    EXPECT_TRUE(fresh.overwriteExisting);
    for (const glm::vec4& texel : fresh.Texels())
        EXPECT_EQ(texel, glm::vec4(1.0f)) << "the default gradient is white";
}

// A copy of the game's assets with looks and a catalogue of the test's own.
class LevelLookTest : public ::testing::Test {
protected:
    // The scene name decides the position: Level10 is at 0, Level60 at 5 and Level120 at 11. Files
    // written here or by a test go into the folder that Start hands to the engine.
    LevelLookTest() {
        assets.SetCatalogue({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
        assets.Write("data/look/two.json", R"({"type": "SceneLightingDataContainer",
            "datas": ["data/look/morning", "data/look/night"]})");
    }

    // Builds a new engine on the same asset folder, so Errors() tells of this start alone. The old
    // engine is reset first, as make_unique would otherwise build the new one while the old still
    // lived. A failed ASSERT leaves only this helper, not the test that called it.
    void Start(const std::string& sceneName, const std::string& presets = "data/look/two") {
        engine.reset();
        engine = std::make_unique<test::GameTestEngine>(game::ServiceOptions{}, assets.Dir());
        ASSERT_TRUE(toolkit::Install(engine->Engine(), {engine->DataDir(), 1}));
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
            {"name": "LevelManager", "components": [
                {"type": "LevelManager", "scenesData": "data/scenes"}]},
            {"template": "templates/look", "name": "Look"},
            {"name": "Cube", "components": [
                {"type": "MeshRenderer", "material": "materials/cube"}]},
            {"name": "Box", "components": [{"type": "MeshRenderer", "material": "materials/box"}]},
            {"name": "Gate", "components": [
                {"type": "MeshRenderer", "material": "materials/gate"}]},
            {"name": "Other", "components": [
                {"type": "MeshRenderer", "material": "materials/pedestal"}]}]})");
        // Index 1 is the "Look" object, so the order of the objects above matters. The braces make
        // an array holding one component, which replaces the object's component list.
        scene["objects"][1]["components"] = {{{"type", "LevelLook"}, {"presets", presets}}};
        engine::Status status = engine->LoadScene(scene.dump(), sceneName);
        ASSERT_TRUE(status) << status.Message();
        engine->RunFrames(1);
    }

    engine::World& World() { return engine->World(); }
    // Gives the index of the preset in use, or -1 when the level kept its own look. The scene must
    // hold a LevelLook.
    int Applied() { return World().FindFirst<game::LevelLook>()->AppliedPreset(); }
    // Names a material by its asset path, so a test can tell a swapped material from the one the
    // scene gave the object.
    std::string Drawn(const char* name) {
        return World()
            .Find(name)
            ->GetComponent<engine::MeshRenderer>()
            ->DrawnMaterial()
            ->AssetPath();
    }
    engine::SceneLighting& Lighting() { return *World().FindFirst<engine::SceneLighting>(); }
    std::vector<std::string> Errors() { return engine->Log().ErrorLines(); }

    // Declared before engine, so the engine is destroyed first, while the assets it was started on
    // still exist.
    test::FlowAssets assets;
    std::unique_ptr<test::GameTestEngine> engine;
};

TEST_F(LevelLookTest, TheCataloguePositionPicksThePresetAndThePresetSetsTheLook) {
    struct Case {
        const char* scene;
        int preset;
    };
    // Positions 0 and 4 take the first preset, 5 and beyond the second (the last), a level that
    // is not listed the first.
    for (const Case& c : {Case{"Level10", 0}, Case{"Level50", 0}, Case{"Level60", 1},
                          Case{"Level120", 1}, Case{"Level999", 0}}) {
        SCOPED_TRACE(c.scene);
        // Level120 is at position 11, and 11 / 5 = 2 is past the list's last index, 1, so it gets
        // preset 1.
        Start(c.scene);
        EXPECT_EQ(Applied(), c.preset);
        EXPECT_TRUE(Errors().empty());
    }

    // Level70 is at position 6, and 6 / 5 = 1 picks the night preset. The expected values are read
    // from that asset, not written out here, so retuning the night look does not break the test.
    // Comparing pointers works because the level and this Load get the same shared object from the
    // database.
    Start("Level70");
    auto night = engine->Engine().Assets().Load<SceneLightingData>("data/look/night");
    ASSERT_NE(night, nullptr);
    engine::SceneLighting& lighting = Lighting();
    EXPECT_EQ(lighting.skybox, night->skyboxMaterial);
    EXPECT_EQ(lighting.postProcessing, night->volumeProfile);
    EXPECT_EQ(lighting.fogMode, night->fogMode);
    EXPECT_EQ(lighting.fogColor, night->fogColor);
    EXPECT_EQ(lighting.shadowColor, night->realtimeShadowColor);
    EXPECT_EQ(lighting.ambientSkyColor, night->lightingSettings->ambientSkyColor);
    const auto* sun = World().FindFirst<engine::DirectionalLight>();
    EXPECT_EQ(sun->color, night->lightingSettings->lightColor);
    EXPECT_FLOAT_EQ(sun->intensity, night->lightingSettings->lightIntensity);
    // The light shines along its forward axis, so the preset's Euler angles are turned into a
    // rotation and applied to +z. The small tolerance allows for rounding on the two ways to the
    // same direction.
    const glm::vec3 along = sun->Direction();
    const glm::vec3 expected =
        engine::EulerToQuat(night->lightingSettings->lightRotation) * glm::vec3(0, 0, 1);
    EXPECT_LT(glm::length(along - expected), 1e-5f);

    EXPECT_EQ(Drawn("Cube"), "materials/cube_night");
    EXPECT_EQ(Drawn("Box"), "materials/box_night");
    // The pedestal material is not one the preset replaces, so this object stays as the scene made
    // it.
    EXPECT_EQ(Drawn("Other"), "materials/pedestal");
    const engine::Material* gate =
        World().Find("Gate")->GetComponent<engine::MeshRenderer>()->DrawnMaterial();
    EXPECT_TRUE(gate->EmissionEnabled());
    // The intensity counts in doublings: 0 leaves the colour as it is, 1 doubles it and 3
    // multiplies it by 8.
    EXPECT_EQ(gate->GetColor(engine::Material::kEmissionColor),
              night->emissionColor * std::exp2(night->emissionIntensity));
}

TEST_F(LevelLookTest, APresetThatCannotBeHadLeavesTheLevelItsOwnLookWithOneError) {
    assets.Write("data/look/empty.json", R"({"type": "SceneLightingDataContainer", "datas": []})");
    assets.Write("data/look/holey.json", R"({"type": "SceneLightingDataContainer",
        "datas": ["data/look/morning", "data/look/nowhere"]})");
    struct Case {
        const char* presets;
        const char* scene;
        const char* error;
    };
    // The holey list is tried with Level60 because position 5 asks for entry 1, the broken one;
    // Level10 would get the good entry 0. The last case names an asset that does exist but has the
    // wrong type.
    const Case cases[] = {
        {"data/look/empty", "Level10", "the preset list \"data/look/empty\" is empty"},
        {"data/look/missing", "Level10", "no asset \"data/look/missing\""},
        {"data/look/holey", "Level60", "/datas/1: no asset \"data/look/nowhere\""},
        {"materials/cube", "Level10", "is not a SceneLightingDataContainer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presets);
        Start(c.scene, c.presets);
        EXPECT_EQ(Applied(), -1);
        // Nothing of a preset may be left half applied: the cube keeps the scene's material and
        // the sky stays unset.
        EXPECT_EQ(Drawn("Cube"), "materials/cube");
        EXPECT_EQ(Lighting().skybox, nullptr);
        // The cause may stand in any of the logged lines, but the statement that the level keeps
        // its look must be in the last one.
        bool named = false;
        for (const std::string& error : Errors())
            named = named || error.find(c.error) != std::string::npos;
        EXPECT_TRUE(named) << (Errors().empty() ? "no error" : Errors().front());
        EXPECT_NE(Errors().back().find("the level keeps its own look"), std::string::npos);
    }
}

// A level shows one preset: the others stay unread, and an entry that cannot be had is said once,
// by the first level that asks for it, with the list's file and place.
TEST_F(LevelLookTest, APresetIsReadWhenALevelFirstAsksForIt) {
    assets.Write("data/look/holey.json", R"({"type": "SceneLightingDataContainer",
        "datas": ["data/look/morning", "data/look/nowhere", null, "data/look/night"]})");
    Start("Level10", "data/look/holey");
    // Position 0 needs entry 0 only, so the missing asset in entry 1 has not been noticed yet and
    // the log is empty. The Errors().front() in the message is evaluated only on failure, when
    // there is a line to show.
    EXPECT_EQ(Applied(), 0);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    engine::AssetDatabase& database = engine->Engine().Assets();
    auto presets = database.Load<SceneLightingDataContainer>("data/look/holey");
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->Count(), 4);
    auto night = database.Load<SceneLightingData>("data/look/night");
    ASSERT_NE(night, nullptr);
    // 15 / 5 = 3 goes straight to the last entry, again without touching the broken one before it.
    EXPECT_EQ(presets->GetLightingDataForIndex(15), night) << "the asset the database shares";
    EXPECT_TRUE(Errors().empty()) << Errors().front();

    // 5 / 5 = 1 asks for the missing asset. The second ask must give null again without logging
    // again, which the count of one error below confirms.
    for (int ask = 0; ask < 2; ++ask)
        EXPECT_EQ(presets->GetLightingDataForIndex(5), nullptr);
    EXPECT_EQ(presets->GetLightingDataForIndex(10), nullptr) << "a null entry";
    // Collecting the materials goes through the whole list, so it meets the missing entry a third
    // time, still without a new error. Entries that cannot be had keep their places as nulls.
    const std::vector<std::shared_ptr<engine::Material>> boxes = presets->GetBoxMaterials();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0]->AssetPath(), "materials/box_morning");
    EXPECT_EQ(boxes[1], nullptr);
    EXPECT_EQ(boxes[3], night->boxMaterial);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("holey.json /datas/1: no asset \"data/look/nowhere\""),
              std::string::npos)
        << Errors()[0];
}

TEST_F(LevelLookTest, APresetNamingAMissingPartIsReportedAndTheRestApplies) {
    // Two parts are bad in different ways: the cube material names no asset, and the sky names one
    // that is not a material. Each costs one error and only its own part of the look.
    assets.Write("data/look/partial.json", R"({"type": "SceneLightingData",
        "cubeMaterial": "materials/no_such_cube", "skyboxMaterial": "data/look/night_light",
        "boxMaterial": "materials/box_winter", "fogEnabled": true, "fogColor": "#102030"})");
    assets.Write("data/look/one.json",
                 R"({"type": "SceneLightingDataContainer", "datas": ["data/look/partial"]})");
    // No preset refers to the two ramps, so they are not read until the Load calls below and add
    // nothing to the errors of the level's start.
    assets.Write("data/look/blank_ramp.json", R"({"type": "RampAsset", "gradient": []})");
    assets.Write("data/look/keys_ramp.json", R"({"type": "RampAsset", "size": 3, "gradient": [
        {"time": 1, "color": "#0000FF"}, {"time": 0, "color": "#FF0000"}]})");
    Start("Level10", "data/look/one");
    EXPECT_EQ(Applied(), 0);
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("data/look/partial.json /cubeMaterial: no asset"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("/skyboxMaterial: asset \"data/look/night_light\" is not a material"),
              std::string::npos)
        << errors[1];
    EXPECT_EQ(Drawn("Cube"), "materials/cube") << "its own cubes";
    EXPECT_EQ(Lighting().skybox, nullptr) << "its own sky";
    EXPECT_EQ(Drawn("Box"), "materials/box_winter");
    // "#102030" is read as hex pairs: 0x10 = 16, 0x20 = 32 and 0x30 = 48, each over 255. Alpha is
    // 1 when the text gives none.
    EXPECT_EQ(Lighting().fogColor, glm::vec4(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f));

    // Drops the two errors from the preset, so the count below is that of the blank ramp alone.
    engine->Log().Clear();
    auto blank = engine->Engine().Assets().Load<game::RampAsset>("data/look/blank_ramp");
    // An empty gradient is reported, yet the asset still loads; IsEmpty() is how a caller can
    // tell.
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->IsEmpty());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("blank_ramp.json /gradient: the gradient has no colours"),
              std::string::npos)
        << Errors()[0];
    auto keys = engine->Engine().Assets().Load<game::RampAsset>("data/look/keys_ramp");
    ASSERT_NE(keys, nullptr);
    // The file lists blue at time 1 before red at time 0. Once sorted, three texels sample times
    // 0, 0.5 and 1: red, an even blend, then blue.
    const std::vector<glm::vec4> expected = {{1, 0, 0, 1}, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 1}};
    EXPECT_EQ(keys->Texels(), expected) << "keys are taken in the order of their times";
}

TEST_F(LevelLookTest, EveryShippedPresetIsCompleteAndItsOwn) {
    Start("Level10", "data/look/presets");
    auto presets = engine->Engine().Assets().Load<SceneLightingDataContainer>("data/look/presets");
    ASSERT_NE(presets, nullptr);
    ASSERT_EQ(presets->Count(), 6);
    std::vector<const engine::Material*> skies;
    // Multiplying by the levels per preset gives the first position of each group, 0, 5, 10 and so
    // on up to 25, so each of the six presets is asked for once.
    for (int index = 0; index < 6; ++index) {
        std::shared_ptr<SceneLightingData> preset =
            presets->GetLightingDataForIndex(index * SceneLightingDataContainer::kLevelsPerPreset);
        ASSERT_NE(preset, nullptr) << index;
        EXPECT_NE(preset->volumeProfile, nullptr) << preset->AssetPath();
        EXPECT_NE(preset->lightingSettings, nullptr) << preset->AssetPath();
        EXPECT_NE(preset->skyboxMaterial, nullptr) << preset->AssetPath();
        EXPECT_NE(preset->cubeMaterial, nullptr) << preset->AssetPath();
        EXPECT_NE(preset->boxMaterial, nullptr) << preset->AssetPath();
        skies.push_back(preset->skyboxMaterial.get());
    }
    // std::unique finds only neighbouring duplicates, so the addresses are sorted first. It
    // returns the end when no two presets share a sky. The pointers are compared, not followed.
    std::sort(skies.begin(), skies.end());
    EXPECT_EQ(std::unique(skies.begin(), skies.end()), skies.end()) << "each has its own sky";
    // Presets are read when asked for, so this check has to come after the loop has asked for all
    // six.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
