#pragma once

namespace engine {
class ComponentRegistry;
}  // namespace engine

namespace game {

// Registers the follow cameras and the field-of-view fitter with their file fields. Called once
// by RegisterGameComponents.
void RegisterCameraComponents(engine::ComponentRegistry& registry);

}  // namespace game
