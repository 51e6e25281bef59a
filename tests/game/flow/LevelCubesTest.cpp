/*
 * Loads three objects in one scene and checks that LevelCubes fills a BoxCollider with one child
 * cube per unit cell. A size that does not divide into whole cubes, or a missing collider, gives
 * no children and a log line instead.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/LevelCubes.h"
#include "game/support/GameTestEngine.h"

namespace {

TEST(LevelCubesTest, ABlockIsFilledWithItsCubes) {
    test::GameTestEngine engine;
    ASSERT_TRUE(engine.LoadScene(R"({"objects": [
        {"name": "Cubes1", "position": [0.5, -1.5, 0], "components": [
            {"type": "BoxCollider", "size": [3, 2, 1]}, {"type": "LevelCubes"}]},
        {"name": "Skewed", "components": [{"type": "BoxCollider", "size": [1.5, 1, 1]}, {"type": "LevelCubes"}]},
        {"name": "Bare", "components": [{"type": "LevelCubes"}]}]})"));
    engine::Object* block = engine.World().FindPath("Cubes1");
    ASSERT_NE(block, nullptr);
    // A size of 3 by 2 by 1 gives 3 * 2 * 1 = 6 cubes, named by column and then row.
    EXPECT_EQ(block->GetTransform().Children().size(), 6u);
    // Counted from the bottom left: the corner cube of a block from (-1, -2.5) to (2, -0.5).
    engine::Object* corner = engine.World().FindPath("Cubes1/C0_0");
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->GetTransform().Position(), glm::vec3(-0.5f, -2.0f, 0.0f));
    // Two columns right of the corner cube and one row up: -0.5 + 2 = 1.5 and -2 + 1 = -1.
    EXPECT_EQ(engine.World().FindPath("Cubes1/C2_1")->GetTransform().Position(),
              glm::vec3(1.5f, -1.0f, 0.0f));
    auto* renderer = corner->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    // A non-null material is not enough, since the fallback would pass that check too.
    EXPECT_FALSE(renderer->SharedMaterial()->IsFallback());

    // A width of 1.5 is not a whole number of cubes, so nothing is made, not even a partial fill.
    EXPECT_TRUE(engine.World().FindPath("Skewed")->GetTransform().Children().empty());
    EXPECT_TRUE(engine.World().FindPath("Bare")->GetTransform().Children().empty());
    EXPECT_TRUE(
        engine.Log().Contains("LevelCubes on \"Skewed\": the BoxCollider size is not a block"));
    EXPECT_TRUE(engine.Log().Contains("LevelCubes on \"Bare\": no BoxCollider to fill"));
}

}  // namespace
