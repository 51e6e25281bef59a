/*
 * Splits a set of grid cells into non-overlapping rectangles with a greedy sweep: each cell not
 * yet covered grows a rectangle to the right, then upward, and marks what it covers. An empty set
 * gives no rectangles.
 */
#include "game/editor/CubePartition.h"

#include <algorithm>

namespace game {

std::vector<CubePartition::Rect> CubePartition::Cut(const std::set<Cell>& cells) {
    // Bottom row first, then left to right: the order a floor is read in.
    std::vector<Cell> order(cells.begin(), cells.end());
    std::sort(order.begin(), order.end(),
              [](const Cell& a, const Cell& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::set<Cell> taken;
    auto free = [&](Cell cell) { return cells.contains(cell) && !taken.contains(cell); };
    std::vector<Rect> rects;
    for (const Cell& start : order) {
        if (taken.contains(start))
            continue;
        int width = 1;
        while (free({start.x + width, start.y}))
            ++width;
        int height = 1;
        auto rowFree = [&](int row) {
            for (int dx = 0; dx < width; ++dx)
                if (!free({start.x + dx, row}))
                    return false;
            return true;
        };
        // Width is fixed before height grows. With cells x 0 to 2 in row 0 and x 0 to 1 in row 1,
        // this gives a 3 by 1 and then a 2 by 1.
        while (rowFree(start.y + height))
            ++height;
        for (int dx = 0; dx < width; ++dx)
            for (int dy = 0; dy < height; ++dy)
                taken.insert({start.x + dx, start.y + dy});
        rects.push_back({start, width, height});
    }
    return rects;
}

}  // namespace game
