/*
 * Checks that whatever a finger can tap in a world can also be seen and reached on screen.
 * Problems walks the components that IsControl accepts and asks Problem about each active one.
 * Problem merges the control's colliders into one world box, projects the eight corners through
 * the main camera, and tests the resulting rectangle first against the view and then against the
 * press areas of screen buttons. The first test that fails gives the answer, so one call names one
 * problem at most.
 */
#include "app/ControlView.h"

#include <algorithm>
#include <array>

#include <glm/glm.hpp>

#include "engine/input/PointerHandler.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelRect.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace app {
namespace {

// Rounding at the edge of the view is not a control out of it, in viewport units.
constexpr float kEdgeTolerance = 1e-4f;

// What a finger taps: the world bounds of every enabled collider of the control and its
// children, or the control's own position when it has none.
engine::Bounds TappedBounds(const engine::Component& control) {
    // Tells the default-built box apart from a real one, so the default never enters the union.
    bool any = false;
    engine::Bounds bounds;
    for (const engine::Collider* collider :
         control.GetObject().GetComponentsInChildren<engine::Collider>()) {
        if (!collider->IsActiveAndEnabled())
            continue;
        engine::Bounds own = collider->WorldBounds();
        bounds = any ? engine::Bounds::FromMinMax(glm::min(bounds.Min(), own.Min()),
                                                  glm::max(bounds.Max(), own.Max()))
                     : own;
        any = true;
    }
    if (!any) {
        // A control without enabled colliders becomes a box of no size. Its eight corners are then
        // one point, which still has to be in view and clear of the screen buttons.
        glm::vec3 position = control.GetTransform().Position();
        bounds = engine::Bounds::FromMinMax(position, position);
    }
    return bounds;
}

std::array<glm::vec3, 8> Corners(const engine::Bounds& bounds) {
    const glm::vec3 low = bounds.Min(), high = bounds.Max();
    std::array<glm::vec3, 8> corners;
    // Each bit of i picks low or high on one axis: i = 5 (binary 101) gives high x, low y, high z.
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] = {(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y,
                                           (i & 4) ? high.z : low.z};
    return corners;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// 0 to 100 and one starting at 100 fail on 100 < 100.
bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

bool ControlView::IsControl(const engine::Component& component) {
    // Screen buttons take their pointers on the screen, not in the world: they are what controls
    // must keep clear of.
    return dynamic_cast<const engine::PointerHandler*>(&component) != nullptr &&
           dynamic_cast<const engine::ScreenButtonInput*>(&component) == nullptr;
}

std::string ControlView::Problem(const engine::Component& control) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
        return "has no main camera to be seen by";
    // The range starts inside out, so the first corner sets both ends.
    glm::vec2 low(1e30f), high(-1e30f);
    for (const glm::vec3& corner : Corners(TappedBounds(control))) {
        glm::vec3 viewport = camera->WorldToViewportPoint(corner);
        // This comes before x and y are used, because a point behind the camera has no meaningful
        // place in the view. One such corner is enough to fail the control.
        if (viewport.z <= 0.0f)
            return "stands behind the camera";
        low = glm::min(low, glm::vec2(viewport));
        high = glm::max(high, glm::vec2(viewport));
    }
    if (low.x < -kEdgeTolerance)
        return "reaches past the left edge of the view";
    if (high.x > 1.0f + kEdgeTolerance)
        return "reaches past the right edge of the view";
    if (low.y < -kEdgeTolerance)
        return "reaches past the bottom of the view";
    if (high.y > 1.0f + kEdgeTolerance)
        return "reaches past the top of the view";

    const glm::vec2 pixels(static_cast<float>(camera->PixelWidth()),
                           static_cast<float>(camera->PixelHeight()));
    // Scales the 0 to 1 view range to pixels, the units PressRect is compared in: with a view 1000
    // pixels wide, 0.25 to 0.5 becomes x = 250, width = 250.
    const engine::PixelRect seen{low.x * pixels.x, low.y * pixels.y, (high.x - low.x) * pixels.x,
                                 (high.y - low.y) * pixels.y};
    for (const engine::ScreenButtonInput* button :
         control.GetObject().GetWorld().FindAll<engine::ScreenButtonInput>()) {
        if (button->IsActiveAndEnabled() && Overlap(button->PressRect(), seen))
            return "lies under the screen button " + button->GetObject().Path();
    }
    return {};
}

std::vector<std::string> ControlView::Problems(engine::World& world) {
    std::vector<std::string> problems;
    for (const engine::Component* control : world.FindAll<engine::Component>()) {
        if (!IsControl(*control) || !control->IsActiveAndEnabled())
            continue;
        if (std::string problem = Problem(*control); !problem.empty())
            problems.push_back("control " + control->GetObject().Path() + " " + problem);
    }
    return problems;
}

}  // namespace app
