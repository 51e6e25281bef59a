#pragma once

#include <set>
#include <vector>

#include "game/editor/Cell.h"

namespace game {

// Cuts a set of cube cells into the rectangles that become the level's cube blocks: rows first,
// bottom to top and left to right, each rectangle as wide as its first row runs and as tall as
// the rows above it repeat that run, so floors come out as long slabs that characters and boxes
// slide across without seams. The same cells always give the same rectangles.
class CubePartition {
public:
    struct Rect {
        // The bottom-left cell and the size in cells.
        Cell corner;
        int width = 1;
        int height = 1;
    };

    static std::vector<Rect> Cut(const std::set<Cell>& cells);
};

}  // namespace game
