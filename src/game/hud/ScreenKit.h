#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"

namespace engine {
class Component;
class Object;
class ScreenButton;
class ScreenLabel;
}  // namespace engine

namespace game {

// Builds the game's own screens in code, in one look: the dim that covers the game behind a
// menu, the light card a menu sits on, its buttons and its lines of text. Positions and sizes
// are reference pixels from the screen's centre (ScreenLayout), y up. What is built belongs to
// the object it is put under and goes with it. Main thread only.
class ScreenKit {
public:
    // The colours of the look.
    static constexpr glm::vec4 kCard{0.98f, 0.97f, 0.94f, 0.98f};
    static constexpr glm::vec4 kInk{0.16f, 0.2f, 0.3f, 1.0f};
    static constexpr glm::vec4 kAccent{0.33f, 0.62f, 0.93f, 1.0f};

    // A child object of `parent` named `name`.
    static engine::Object& Child(engine::Object& parent, const std::string& name);
    // A see-through dark cover over the whole screen at `sortOrder` that takes every tap.
    static void AddDim(engine::Object& parent, int sortOrder);
    // A rounded card `size` big with its centre at `center`.
    static engine::ScreenButton& AddCard(engine::Object& parent, glm::vec2 center, glm::vec2 size,
                                         int sortOrder);
    // A button reading `text`, `size` big with its centre at `center`, that calls `onClick` on
    // `receiver` (named `callName` in dumps) when tapped.
    static engine::ScreenButton& AddButton(engine::Object& parent, const std::string& name,
                                           const std::string& text, glm::vec2 center,
                                           glm::vec2 size, int sortOrder,
                                           engine::Component& receiver,
                                           std::function<void()> onClick);
    // A line of text centred at `center`, `fontSize` reference pixels tall, no wider than
    // `maxWidth` (0: any width).
    static engine::ScreenLabel& AddText(engine::Object& parent, const std::string& name,
                                        const std::string& text, glm::vec2 center, float fontSize,
                                        int sortOrder, float maxWidth = 0.0f);
};

}  // namespace game
