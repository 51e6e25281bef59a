/*
 * Builds the visible cubes of a block from the size of its BoxCollider when the component awakes.
 * The size is checked first, so a block is either filled completely or reported and left without
 * cubes. The cubes get a renderer but no collider of their own; collision stays with the one box.
 */
#include "game/flow/LevelCubes.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace game {
namespace {

constexpr const char* kCubeMaterial = "materials/cube";

// A block side in whole cubes, or 0 when it is not a whole number of units.
int WholeUnits(float length) {
    // Allows a rounding error of 0.001: 2.9995 gives 3, while 2.5 gives 0. Sides that round below
    // 1, negative ones included, also give 0.
    float rounded = std::round(length);
    if (rounded < 1.0f || std::fabs(length - rounded) > 1e-3f)
        return 0;
    return static_cast<int>(rounded);
}

}  // namespace

void LevelCubes::Awake() {
    engine::Object& object = GetObject();
    const auto* box = object.GetComponent<engine::BoxCollider>();
    if (!box) {
        engine::Log::Error("LevelCubes on \"" + object.Path() +
                           "\": no BoxCollider to fill; the block stays empty");
        return;
    }
    const int columns = WholeUnits(box->size.x);
    const int rows = WholeUnits(box->size.y);
    if (columns == 0 || rows == 0 || columns * rows > kMostCubes) {
        engine::Log::Error("LevelCubes on \"" + object.Path() +
                           "\": the BoxCollider size is not a block of whole cubes (at most " +
                           std::to_string(kMostCubes) + "); the block stays empty");
        return;
    }
    // Loaded once ahead of the loops, so the whole block shares one material.
    if (!material)
        material = engine::EngineContext::Get().Assets().Load<engine::Material>(kCubeMaterial);
    // The bottom left corner in local space; z stays at the box's centre. A 3 by 2 box centred on
    // the origin has its corner at (-1.5, -1).
    const glm::vec3 corner = box->center - glm::vec3(box->size.x, box->size.y, 0.0f) * 0.5f;
    engine::World& world = object.GetWorld();
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            engine::Object& cube = world.CreateObject(
                "C" + std::to_string(column) + "_" + std::to_string(row), &object.GetTransform());
            // The half unit moves from a cell's corner to its centre: in that 3 by 2 box, C0_0
            // sits at (-1, -0.5) and C2_1 at (1, 0.5).
            cube.GetTransform().SetLocalPosition(
                corner +
                glm::vec3(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f, 0.0f));
            auto& renderer = cube.AddComponent<engine::MeshRenderer>();
            renderer.mesh = engine::PrimitiveMesh::Cube;
            renderer.SetSharedMaterial(material);
        }
    }
}

}  // namespace game
