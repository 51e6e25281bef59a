#pragma once

namespace engine {

class ComponentRegistry;

// Registers the rendering components (Camera, MeshRenderer, DirectionalLight, SceneLighting,
// TextMesh, ScreenLabel, ScreenButton, ParticleSystem) and the Material asset with their file
// fields, so scenes and templates can name them.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
