#pragma once

#include <string_view>

namespace engine {

// The renderer's shader bodies, written once for both GLSL 3.30 core and GLSL ES 3.00
// (ShaderProgram puts the version header in front). Internal to the renderer and its benchmark.
struct ShaderSources {
    // Lit, shadowed, fogged instanced meshes (the scene's surfaces).
    static std::string_view MeshVertex();
    static std::string_view MeshFragment();
    // Depth only, from the light, for the shadow map.
    static std::string_view DepthVertex();
    static std::string_view DepthFragment();
    // The background: one colour, a vertical gradient or a sky over the whole screen.
    static std::string_view BackgroundVertex();
    static std::string_view BackgroundFragment();
    // World-space sprites: text glyphs and particles.
    static std::string_view SpriteVertex();
    static std::string_view SpriteFragment();
    // Screen-space panels and glyphs.
    static std::string_view ScreenVertex();
    static std::string_view ScreenFragment();
    // Post-processing: one triangle over the target; the glow halved and spread back up; the
    // final picture from the scene's linear light and its glow.
    static std::string_view FullScreenVertex();
    static std::string_view BloomDownFragment();
    static std::string_view BloomUpFragment();
    static std::string_view CompositeFragment();
};

}  // namespace engine
