#pragma once

#include <memory>
#include <vector>

#include <epoxy/gl.h>

namespace engine {

class ColorRamp;

// The colour ramps of a frame in one texture, a row each, kRampTexels wide, in linear light.
// A row is filled when a ramp first shows up in the frame's list and kept while the list stays
// the same. Internal to the renderer; its GL context must be current. Not copyable.
class RampAtlas {
public:
    static constexpr int kMaxRamps = 16;
    static constexpr int kRampTexels = 64;

    RampAtlas() = default;
    ~RampAtlas();
    RampAtlas(const RampAtlas&) = delete;
    RampAtlas& operator=(const RampAtlas&) = delete;

    void Create();
    void Release();
    // Fills the rows from `ramps` (at most kMaxRamps) unless they are the ones already there.
    void Upload(const std::vector<std::shared_ptr<const ColorRamp>>& ramps);
    GLuint Texture() const { return texture_; }

private:
    GLuint texture_ = 0;
    // Held, so that a ramp freed and another made at its address cannot pass for it.
    std::vector<std::shared_ptr<const ColorRamp>> uploaded_;
};

}  // namespace engine
