#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"

namespace engine {
class Component;
class Object;
}  // namespace engine

namespace game {

// Screen buttons and dialogs made in code for the editor and the My levels page: a button is an
// object with a ScreenButton and a ScreenButtonInput whose click plays the interface sound and
// runs a function; a dialog is a shade over the whole screen that takes every tap, a panel of
// words and a row of choices, each closing the dialog before it runs. Sizes are reference
// pixels; `owner` is the component the clicks are bound to (they stop with it). Main thread.
class ScreenUi {
public:
    // Dialogs draw and take pointers over everything else.
    static constexpr int kDialogOrder = 500;

    // A button named `name` under `parent`; a two-line text ("symbol\nword") is drawn smaller.
    static engine::Object& Button(engine::Component& owner, engine::Object& parent,
                                  const std::string& name, const std::string& text,
                                  engine::Anchor anchor, glm::vec2 offset, glm::vec2 size,
                                  std::function<void()> click, int sortOrder = 0);

    // A dialog named "Dialog" under `parent` with `text` and one button per choice, named by
    // its id and labelled by its word; returns the dialog's object. A choice without a function
    // just closes it.
    struct Choice {
        std::string id;
        std::string word;
        std::function<void()> run;
    };
    static engine::Object& Dialog(engine::Component& owner, engine::Object& parent,
                                  const std::string& text, const std::vector<Choice>& choices);

    // Breaks text into lines of at most `columns` characters at spaces.
    static std::string Wrapped(const std::string& text, size_t columns);
};

}  // namespace game
