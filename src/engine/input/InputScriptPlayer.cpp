#include "engine/input/InputScriptPlayer.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerAction.h"
#include "engine/input/ScreenButtonInput.h"
#include "engine/render/PixelRect.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Frame times are sums of 1/60 s steps; without this slack an event at 0.5 s could wait a frame
// for rounding.
constexpr double kTimeTolerance = 1e-9;

PointerAction::Kind KindOf(InputScript::Action action) {
    switch (action) {
        case InputScript::Action::Press:
            return PointerAction::Kind::Down;
        case InputScript::Action::Release:
            return PointerAction::Kind::Up;
        case InputScript::Action::Move:
            break;
    }
    return PointerAction::Kind::Move;
}

// A screen button is pressed at the middle of its rectangle, wherever the layout puts it on this
// screen; any other object where the main camera shows it.
std::optional<glm::vec2> AimAt(Object& target, Input& input) {
    if (auto* button = target.GetComponent<ScreenButtonInput>(); button && button->Enabled()) {
        PixelRect rect = button->ScreenRect();
        if (rect.width > 0 && rect.height > 0)
            return glm::vec2(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    }
    return input.Picker().WorldToScreen(target.GetTransform().Position());
}

}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script, double startTime)
    : script_(std::move(script)), startTime_(startTime) {}

void InputScriptPlayer::Advance(double now, World& world, Input& input) {
    const auto& events = script_.Events();
    while (next_ < events.size() && events[next_].time + startTime_ <= now + kTimeTolerance) {
        const InputScript::Event& event = events[next_++];
        PointerAction action;
        action.kind = KindOf(event.action);
        action.pointerId = event.pointerId;
        auto last = lastPositions_.find(event.pointerId);
        if (!event.target.empty()) {
            const std::string place = script_.File() + " " + event.where + "/target: ";
            Object* target = world.FindPath(event.target);
            std::optional<glm::vec2> aimed;
            if (target)
                aimed = AimAt(*target, input);
            glm::vec2 screen = input.ScreenSize();
            if (aimed && action.kind == PointerAction::Kind::Down &&
                !(aimed->x >= 0.0f && aimed->y >= 0.0f && aimed->x <= screen.x &&
                  aimed->y <= screen.y))
                aimed.reset();
            if (!target) {
                Log::Error(place + "no object \"" + event.target + "\"");
            } else if (!aimed) {
                Log::Error(place + "\"" + event.target + "\" is not in view of the main camera");
            }
            if (aimed) {
                action.position = *aimed;
            } else if (action.kind == PointerAction::Kind::Up && last != lastPositions_.end()) {
                action.position = last->second;
            } else {
                continue;
            }
        } else if (event.screen) {
            action.position = *event.screen * input.ScreenSize();
        } else if (last != lastPositions_.end()) {
            action.position = last->second;
        } else {
            // A release of a pointer this script never put down: Input ignores it anyway.
            continue;
        }
        lastPositions_[event.pointerId] = action.position;
        input.Submit(action);
    }
}

}  // namespace engine
