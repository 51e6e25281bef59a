/*
 * Reads single pixels from an RGBA picture by bottom-up coordinates and saves it as a PNG. Both
 * rely on rgba holding width * height * 4 bytes.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cmath>

// The one place the PNG writer's implementation is compiled.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

glm::u8vec4 Image::PixelAt(int x, int y) const {
    // Must come before the clamps, whose upper bound would be -1 for an empty picture.
    if (Empty())
        return glm::u8vec4(0);
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Flips y to the top-down rows: at height 4, y 0 reads row 3. The cast makes the product
    // size_t, so it cannot overflow int.
    size_t index = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[index], rgba[index + 1], rgba[index + 2], rgba[index + 3]};
}

glm::u8vec4 Image::PixelAtViewport(glm::vec2 viewport) const {
    // Viewport 1.0 lands one past the end (200 at width 200) and PixelAt clamps it to 199.
    return PixelAt(static_cast<int>(std::floor(viewport.x * width)),
                   static_cast<int>(std::floor(viewport.y * height)));
}

Status Image::WritePng(const std::string& file) const {
    if (Empty())
        return Status::Error(file + ": no picture to write");
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4))
        return Status::Error(file + ": cannot write the PNG file");
    return {};
}

}  // namespace engine
