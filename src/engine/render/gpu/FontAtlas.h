#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"

namespace engine {

// Glyphs of DejaVu Sans (regular and bold) baked on demand as signed distance fields into one
// single-channel atlas, so text stays sharp and antialiased at every size, and the text layout
// that turns a string into glyph quads. CPU only: the renderer uploads Pixels() when Dirty().
// A font file that cannot be read is reported once; its text then lays out as solid boxes, which
// the renderer draws magenta. Internal to the renderer. Main thread only.
class FontAtlas {
public:
    // Side of the square atlas, pixels.
    static constexpr int kAtlasSize = 1024;
    // Height of one line of text in the atlas, pixels.
    static constexpr float kBakeLineHeight = 44.0f;
    // Pixels of distance field around each glyph; the field spans this much either way.
    static constexpr int kFieldPadding = 8;

    // One glyph's rectangle: position in line heights (y up, relative to the anchor point) and
    // its place in the atlas (0..1, v down the rows).
    struct Quad {
        glm::vec2 min;
        glm::vec2 max;
        glm::vec2 uvMin;
        glm::vec2 uvMax;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The fonts used unless told otherwise.
    static const char* DefaultFontFile(bool bold);
    // Uses another font file for a style; only before that style's first glyph.
    void SetFontFile(bool bold, std::string file);

    // Lays out UTF-8 `text` in line heights, '\n' starting new lines spaced by `lineSpacing`,
    // each line aligned and the whole block placed by `anchor` around the origin. Appends the
    // quads to `out` and returns true; returns false when the font is missing (the quads are then
    // solid boxes). `size` receives the block's width and height.
    bool Layout(std::string_view text, bool bold, Anchor anchor, float lineSpacing,
                std::vector<Quad>& out, glm::vec2* size = nullptr);

    // The atlas, kAtlasSize x kAtlasSize bytes, rows from the top.
    const std::vector<uint8_t>& Pixels() const;
    // Whether pixels changed since MarkUploaded().
    bool Dirty() const { return dirty_; }
    void MarkUploaded() { dirty_ = false; }
    // A uv inside a block of solid "inside" field, for filled quads.
    glm::vec2 SolidUv() const;

private:
    struct Face;
    struct Glyph;

    Face& FaceFor(bool bold);
    const Glyph& GlyphFor(Face& face, uint32_t codepoint);
    bool Place(int width, int height, int& x, int& y);

    std::unique_ptr<Face> faces_[2];
    // Empty until Pixels() is first asked for.
    mutable std::vector<uint8_t> pixels_;
    bool dirty_ = true;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool fullReported_ = false;
};

}  // namespace engine
