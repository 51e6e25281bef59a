#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// How screen text is made to fit the room it has: a label's lines wrap at spaces to a width,
// and a button's label shrinks until it fits inside the button. Sizes in line heights come from
// `measure` (the renderer's font), so the same rules hold for every font and size.
class TextFit {
public:
    // The width and height of `text` laid out, in line heights ('\n' starts a line).
    using Measure = std::function<glm::vec2(std::string_view text)>;

    // Text broken into lines and the scale it is drawn at (1, or less when one word alone is
    // wider than the room).
    struct Wrapped {
        std::string text;
        float scale = 1.0f;
    };

    // Breaks `text` at spaces so that no line is wider than `maxWidth` line heights, keeping the
    // line breaks it has; a word wider than that alone shrinks the whole text to fit. A
    // `maxWidth` of 0 or less leaves the text as it is.
    static Wrapped Wrap(std::string_view text, float maxWidth, const Measure& measure);

    // The line height, at most `linePixels`, at which a block `size` line heights big fits in
    // `room` pixels.
    static float Shrink(glm::vec2 size, float linePixels, glm::vec2 room);
};

}  // namespace engine
