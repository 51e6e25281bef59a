/*
 * Keeps the colour ramps of a frame as rows of one half-float texture, so that a shader picks a
 * ramp by row. Create must run before Upload has any effect; Upload resamples each ramp to the
 * fixed row width, converts it to linear light and remembers the list to skip the same work next
 * time.
 */
#include "engine/render/gpu/RampAtlas.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/render/ColorRamp.h"

namespace engine {

RampAtlas::~RampAtlas() {
    Release();
}

void RampAtlas::Create() {
    Release();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // White rows leave shading unchanged until a ramp is written over them.
    std::vector<glm::vec4> white(static_cast<size_t>(kRampTexels * kMaxRamps), glm::vec4(1.0f));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, kRampTexels, kMaxRamps, 0, GL_RGBA, GL_FLOAT,
                 white.data());
}

void RampAtlas::Release() {
    if (texture_)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
    uploaded_.clear();
}

void RampAtlas::Upload(const std::vector<std::shared_ptr<const ColorRamp>>& ramps) {
    if (!texture_ || ramps == uploaded_)
        return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    std::vector<glm::vec4> row(kRampTexels);
    const size_t count = std::min(ramps.size(), static_cast<size_t>(kMaxRamps));
    for (size_t index = 0; index < count; ++index) {
        // Nearest texel: a ramp of four colours keeps four bands; the texture's filtering only
        // softens their edges.
        std::vector<glm::vec4> texels = ramps[index]->Texels();
        // An empty ramp acts as plain white, and size() - 1 below cannot wrap around.
        if (texels.empty())
            texels.push_back(glm::vec4(1.0f));
        for (int column = 0; column < kRampTexels; ++column) {
            // With four texels, column 16 reads 16 * 4 / 64 = 1 and column 63 reads 3.
            size_t source = std::min(texels.size() - 1,
                                     static_cast<size_t>(column) * texels.size() / kRampTexels);
            // Negative channels are raised to zero because pow is undefined for them.
            glm::vec3 srgb = glm::max(glm::vec3(texels[source]), glm::vec3(0.0f));
            row[static_cast<size_t>(column)] = glm::vec4(glm::pow(srgb, glm::vec3(2.2f)), 1.0f);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(index), kRampTexels, 1, GL_RGBA,
                        GL_FLOAT, row.data());
    }
    uploaded_ = ramps;
}

}  // namespace engine
