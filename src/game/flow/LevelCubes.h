#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Material;
}  // namespace engine

namespace game {

// A block of level cubes written as one line of a level: the BoxCollider on the same object is
// the block (its size in whole units along x and y, one unit deep, centred on the object), and
// at its creation the block is filled with one unit cube per cell, each a child object
// "C<column>_<row>" drawing the cube mesh with `material`, counted from the bottom left. The
// collider stays one solid box, so characters and boxes slide across the block without seams.
// The level editor writes its cubes this way. Main thread only.
class LevelCubes : public engine::Component {
public:
    // The most cubes one block makes; a bigger collider is reported and left empty.
    static constexpr int kMostCubes = 4096;

    // What the cubes are drawn with; "materials/cube" when unset (the level's look replaces it).
    std::shared_ptr<engine::Material> material;

    // Makes the cubes; reports a block without a box collider, or one whose size is not whole
    // units, and then makes none.
    void Awake() override;
};

}  // namespace game
