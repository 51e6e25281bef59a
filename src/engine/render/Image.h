#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Status.h"

namespace engine {

// A picture in memory: 8-bit RGBA pixels, rows stored from the top down (as in a PNG file).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x and row y counted from the bottom (screen coordinates); clamped to
    // the picture.
    glm::u8vec4 PixelAt(int x, int y) const;
    // The pixel at a viewport point (0..1, origin at the bottom left).
    glm::u8vec4 PixelAtViewport(glm::vec2 viewport) const;
    // Writes the picture as a PNG file; the error names the file.
    Status WritePng(const std::string& file) const;
};

}  // namespace engine
