/*
 * Checks how materials are shared, copied, loaded and replaced when missing. Renderers that name
 * the same file share one asset until Material() is called on one of them, which gives that
 * renderer its own copy; the tests change such copies and then confirm that the asset and the
 * other renderers are untouched. Error reports are checked by counting the engine's logged error
 * lines, so an extra or repeated report fails too.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

using engine::Material;
using engine::MeshRenderer;

// Both objects name the same material file, which is what makes them share one asset.
constexpr const char* kTwoBoxes = R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "materials/box"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "cube", "material": "materials/box"}]}
]})";

// Dereferences without checking, so the scene must already hold an object of this name with a
// MeshRenderer.
MeshRenderer& RendererOf(test::TestEngine& engine, const char* name) {
    return *engine.World().Find(name)->GetComponent<MeshRenderer>();
}

TEST(MaterialTest, RendererInstancesDoNotLeakIntoTheSharedAsset) {
    test::TestEngine engine;
    ASSERT_TRUE(engine.LoadScene(kTwoBoxes).Ok());
    MeshRenderer& a = RendererOf(engine, "A");
    MeshRenderer& b = RendererOf(engine, "B");
    std::shared_ptr<Material> shared = engine.Engine().Assets().Load<Material>("materials/box");
    ASSERT_TRUE(shared);
    // Compares pointers, not values: loading by name and loading through the scene must give the
    // same object.
    ASSERT_EQ(a.SharedMaterial(), shared);
    ASSERT_EQ(b.SharedMaterial(), shared);
    // Taken by value, so it keeps the original colour even if a change leaked into the asset.
    const glm::vec4 sharedColor = shared->color;

    // The first call makes the renderer's own copy, and later calls return that same copy.
    Material& own = a.Material();
    EXPECT_TRUE(own.IsInstance());
    EXPECT_EQ(&own, &a.Material()) << "the copy is made once";
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.color, sharedColor) << "the copy starts as the shared material";

    own.SetColor(Material::kColor, {1, 0, 0, 1});
    own.EnableKeyword(Material::kEmissionKeyword);
    own.SetColor(Material::kEmissionColor, {0, 2, 0, 0});

    EXPECT_EQ(shared->color, sharedColor);
    EXPECT_FALSE(shared->IsKeywordEnabled(Material::kEmissionKeyword));
    // Opaque black, the value the asset had before A's copy was given a green emission.
    EXPECT_EQ(shared->emissionColor, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(b.DrawnMaterial(), shared.get()) << "the other renderer still draws the asset";
    EXPECT_EQ(a.DrawnMaterial(), &own);
    // The renderer still remembers the asset while it draws its own copy.
    EXPECT_EQ(a.SharedMaterial(), shared);
    // Loading again after the changes must not pick up A's red either.
    EXPECT_EQ(engine.Engine().Assets().Load<Material>("materials/box")->color, sharedColor);

    // A second renderer's own copy starts from the untouched asset, not from A's copy.
    EXPECT_EQ(b.Material().color, sharedColor);
    EXPECT_FALSE(b.Material().EmissionEnabled());

    // Handing a renderer a shared material drops its own copy.
    a.SetSharedMaterial(shared);
    EXPECT_FALSE(a.HasOwnMaterial());
    EXPECT_EQ(a.DrawnMaterial(), shared.get());
}

TEST(MaterialTest, NamedColoursAndKeywords) {
    test::TestEngine engine;
    Material material;
    material.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1});
    material.SetColor("_EmissionColor", {0.5f, 0.5f, 0.5f, 0});
    EXPECT_EQ(material.GetColor("_Color"), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(material.GetColor("_EmissionColor"), glm::vec4(0.5f, 0.5f, 0.5f, 0));
    // Setting an emission colour does not switch emission on; the keyword decides that.
    EXPECT_FALSE(material.EmissionEnabled());
    material.EnableKeyword("_EMISSION");
    // Enabled twice on purpose: the keyword is stored once, so the single disable below is enough
    // to clear it.
    material.EnableKeyword("_EMISSION");
    EXPECT_TRUE(material.EmissionEnabled());
    EXPECT_EQ(material.Keywords().size(), 1u);
    material.DisableKeyword("_EMISSION");
    EXPECT_FALSE(material.EmissionEnabled());

    // A colour the shaders do not have is an error, once per name, and changes nothing.
    material.SetColor("_Tint", {1, 1, 1, 1});
    material.SetColor("_Tint", {1, 1, 1, 1});
    // An unknown name reads as all zeros, so the rejected white was not stored.
    EXPECT_EQ(material.GetColor("_Tint"), glm::vec4(0.0f));
    auto errors = engine.Log().ErrorLines();
    // Two sets and one get of the same unknown name add up to one error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"_Tint\""), std::string::npos) << errors[0];
}

TEST(MaterialTest, MaterialFilesReadColoursKeywordsAndReportBadValues) {
    test::TempAssets assets;
    assets.Write("project.json", R"({"scenes": []})");
    assets.Write("materials/glow.json", R"({"type": "Material", "color": "#FF8000",
        "emissionColor": [0.2, 0.6, 0.8], "keywords": ["_EMISSION"], "smoothness": 0.7})");
    assets.Write("materials/bad.json", R"({"type": "Material", "color": [1, "red", 0]})");
    // Constructed after the files are written and declared after assets, so the directory outlives
    // the engine.
    test::TestEngine engine(assets.Dir());

    auto glow = engine.Engine().Assets().Load<Material>("materials/glow");
    ASSERT_TRUE(glow);
    EXPECT_NEAR(glow->color.x, 1.0f, 1e-6f);
    // The hex pair 80 is 128, so green is 128 / 255, about 0.502.
    EXPECT_NEAR(glow->color.y, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(glow->color.z, 0.0f, 1e-6f);
    // Six hex digits carry no alpha, and it becomes 1; the three-number form below is filled in
    // the same way.
    EXPECT_EQ(glow->color.w, 1.0f);
    EXPECT_EQ(glow->emissionColor, glm::vec4(0.2f, 0.6f, 0.8f, 1.0f));
    EXPECT_TRUE(glow->EmissionEnabled());
    EXPECT_FLOAT_EQ(glow->smoothness, 0.7f);

    // One bad component rejects the whole material instead of loading the parts that can be read.
    EXPECT_FALSE(engine.Engine().Assets().Load<Material>("materials/bad"));
    auto errors = engine.Log().ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    // The path counts from zero, so /color/1 is the second component, "red".
    EXPECT_EQ(errors[0], "assets/materials/bad.json /color/1: expected a number, got \"red\"")
        << errors[0];
}

TEST(MaterialTest, AMissingMaterialIsOneErrorAndAMagentaStandIn) {
    test::TestEngine engine;
    engine::Status status = engine.LoadScene(R"({"objects": [
        {"name": "Lost", "components": [
            {"type": "MeshRenderer", "mesh": "sphere", "material": "materials/no_such_thing"},
            {"type": "TextMesh", "text": "7", "material": "materials/no_such_font_material"}]},
        {"name": "Fine", "components": [{"type": "MeshRenderer", "material": "materials/box"}]}
    ]})");
    // A missing material does not make the scene fail to load; it is logged and replaced.
    ASSERT_TRUE(status.Ok()) << status.Message();
    auto errors = engine.Log().ErrorLines();
    // One error per missing material, in the order of the components in the scene.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/objects/0/components/0/material"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("materials/no_such_thing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("materials/no_such_font_material"), std::string::npos) << errors[1];

    MeshRenderer& lost = RendererOf(engine, "Lost");
    ASSERT_TRUE(lost.SharedMaterial());
    EXPECT_TRUE(lost.SharedMaterial()->IsFallback());
    EXPECT_EQ(lost.SharedMaterial()->color, glm::vec4(1, 0, 1, 1));
    // The failure stays with the object that named the missing file.
    EXPECT_FALSE(RendererOf(engine, "Fine").SharedMaterial()->IsFallback());
    // The stand-in's own copy is a copy too: changing it leaves the shared stand-in magenta.
    lost.Material().SetColor("_Color", {0, 0, 0, 1});
    EXPECT_EQ(engine.Engine().GetSubsystem<engine::Renderer>()->FallbackMaterial()->color,
              glm::vec4(1, 0, 1, 1));
    engine.RunFrames(2);
    EXPECT_EQ(engine.Log().ErrorLines().size(), 2u) << "reported once, not every frame";
}

}  // namespace
