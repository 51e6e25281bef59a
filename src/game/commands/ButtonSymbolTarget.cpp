#include "game/commands/ButtonSymbolTarget.h"

#include <glm/gtx/norm.hpp>

#include "engine/scene/Transform.h"

namespace game {
namespace {

// A move shorter than 1e-5 units is no move: the engine's vector equality, as a 32-bit float.
constexpr float kStillSquared = 9.9999994e-11f;

}  // namespace

void ButtonSymbolTarget::Update() {
    const glm::vec3 position = GetTransform().Position();
    if (glm::length2(position - previousPosition) < kStillSquared)
        return;
    previousPosition = position;
    onPositionChanged.Raise(position);
}

void ButtonSymbolTarget::OnDestroy() {
    onDestroyed.Raise();
}

}  // namespace game
