/*
 * Fits text to its room by wrapping words greedily or by shrinking the line height. Wrap measures
 * each candidate line with the caller's function and scales the whole text only if a line is still
 * too wide.
 */
#include "engine/render/TextFit.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Keeps empty parts, so blank lines survive wrapping and empty text yields one empty part. The
// views point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

}  // namespace

TextFit::Wrapped TextFit::Wrap(std::string_view text, float maxWidth, const Measure& measure) {
    Wrapped result;
    if (maxWidth <= 0.0f) {
        result.text = std::string(text);
        return result;
    }
    float widest = 0.0f;
    for (std::string_view paragraph : Split(text, '\n')) {
        std::string line;
        for (std::string_view word : Split(paragraph, ' ')) {
            // Runs of spaces collapse to one here.
            if (word.empty())
                continue;
            std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A line's first word is taken whatever its width; otherwise an overlong word would
            // leave an empty line before it.
            if (line.empty() || measure(longer).x <= maxWidth) {
                line = std::move(longer);
                continue;
            }
            widest = std::max(widest, measure(line).x);
            result.text += line + "\n";
            line = std::string(word);
        }
        widest = std::max(widest, measure(line).x);
        result.text += line + "\n";
    }
    if (!result.text.empty())
        result.text.pop_back();
    if (widest > maxWidth)
        result.scale = maxWidth / widest;
    return result;
}

float TextFit::Shrink(glm::vec2 size, float linePixels, glm::vec2 room) {
    // A block 4 x 1 line heights in 200 x 60 pixels gets min(200 / 4, 60 / 1) = 50 at most.
    float fitted = linePixels;
    if (size.x > 0.0f)
        fitted = std::min(fitted, room.x / size.x);
    if (size.y > 0.0f)
        fitted = std::min(fitted, room.y / size.y);
    return std::max(fitted, 0.0f);
}

}  // namespace engine
