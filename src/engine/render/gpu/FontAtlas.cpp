/*
 * Lays out text as textured quads, baking each glyph's distance field into one shared atlas the
 * first time it is needed. Layout loads the face on first use, decodes the text, fetches glyphs
 * through a per-face cache and finally shifts the lines to the anchor. A new glyph gets its room
 * from Place, is copied into the pixels and marks the atlas dirty. Regular and bold share the
 * atlas but have separate faces and caches. Font files must be chosen before a face is first used.
 */
#include "engine/render/gpu/FontAtlas.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

// The one place the font rasteriser's implementation is compiled.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Field value at the glyph outline, and field steps per pixel of distance.
constexpr unsigned char kOnEdge = 128;
// The field falls from 128 at the outline to 0 exactly kFieldPadding pixels outside it, so the
// whole margin is used.
constexpr float kFieldScale = 128.0f / FontAtlas::kFieldPadding;
// The solid block reserved in the top-left corner of the atlas.
constexpr int kSolidBlock = 4;

// Decodes one UTF-8 sequence at `index`, advancing it; malformed bytes give U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& index) {
    // The caller guarantees that `index` is inside the text; only the bytes after the lead are
    // checked against its end.
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(index++);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three following bytes. E2
    // 82 AC goes 0x2, 0x82, 0x20AC.
    uint32_t codepoint = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks a sequence is not consumed, so a newline after a cut-off letter
        // still starts a line.
        if (index >= text.size() || (byte(index) & 0xC0) != 0x80)
            return 0xFFFD;
        codepoint = (codepoint << 6) | (byte(index++) & 0x3F);
    }
    return codepoint;
}

}  // namespace

struct FontAtlas::Glyph {
    bool hasBitmap = false;
    // Bitmap box relative to the pen on the baseline, atlas pixels, y up.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    // uvMin goes with the box's lower left corner. Atlas rows run downward, so its y is larger
    // than uvMax's.
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;
};

struct FontAtlas::Face {
    std::string file;
    bool tried = false;
    bool loaded = false;
    // `info` points into these bytes, so they must stay in place and unchanged as long as the face
    // is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
    float ascent = 0.0f;
    std::unordered_map<uint32_t, Glyph> glyphs;
};

FontAtlas::FontAtlas() {
    for (bool bold : {false, true}) {
        faces_[bold] = std::make_unique<Face>();
        faces_[bold]->file = DefaultFontFile(bold);
    }
    // The first shelf starts to the right of the solid block, leaving a pixel between.
    shelfX_ = kSolidBlock + 1;
}

const std::vector<uint8_t>& FontAtlas::Pixels() const {
    // Made when first drawn or baked into: a run that draws no text (headless) never pays for
    // the megabyte.
    if (pixels_.empty()) {
        pixels_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
        for (int y = 0; y < kSolidBlock; ++y)
            for (int x = 0; x < kSolidBlock; ++x)
                pixels_[static_cast<size_t>(y) * kAtlasSize + x] = 255;
    }
    return pixels_;
}

FontAtlas::~FontAtlas() = default;

const char* FontAtlas::DefaultFontFile(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Has no effect once the face has been tried, as its cached glyphs and metrics belong to the file
// already read.
void FontAtlas::SetFontFile(bool bold, std::string file) {
    Face& face = *faces_[bold];
    if (face.tried)
        return;
    face.file = std::move(file);
}

FontAtlas::Face& FontAtlas::FaceFor(bool bold) {
    Face& face = *faces_[bold];
    if (face.tried)
        return face;
    // Set before loading, so a bad file is read and reported once rather than at every layout.
    face.tried = true;
    std::string bytes, error;
    if (RegularFile::Read(face.file, bytes, error) == RegularFile::Outcome::Read)
        face.data.assign(bytes.begin(), bytes.end());
    if (face.data.empty() || !stbtt_InitFont(&face.info, face.data.data(),
                                             stbtt_GetFontOffsetForIndex(face.data.data(), 0))) {
        Log::Error("Font " + face.file + " cannot be read; its text is drawn as magenta boxes");
        face.data.clear();
        return face;
    }
    face.loaded = true;
    face.scale = stbtt_ScaleForPixelHeight(&face.info, kBakeLineHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
    face.ascent = static_cast<float>(ascent) * face.scale;
    return face;
}

// Packs boxes left to right on shelves as tall as their tallest box, with a pixel free after each.
// A first box of 20 x 30 lands at (5, 0) and the next starts at x = 26; if none is taller, the
// next shelf begins at y = 31. On failure x and y are left alone.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
    if (shelfX_ + width + 1 > kAtlasSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ == 0 && shelfX_ < kSolidBlock + 1)
        shelfX_ = kSolidBlock + 1;
    if (shelfY_ + height + 1 > kAtlasSize || width + 1 > kAtlasSize)
        return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(Face& face, uint32_t codepoint) {
    auto found = face.glyphs.find(codepoint);
    if (found != face.glyphs.end())
        return found->second;
    Glyph glyph;
    // A codepoint the font lacks gives index 0, the font's own missing-glyph shape.
    int glyphIndex = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * face.scale;
    int width = 0, height = 0, offsetX = 0, offsetY = 0;
    unsigned char* field =
        stbtt_GetGlyphSDF(&face.info, face.scale, glyphIndex, kFieldPadding, kOnEdge, kFieldScale,
                          &width, &height, &offsetX, &offsetY);
    if (field) {
        int x = 0, y = 0;
        if (Place(width, height, x, y)) {
            // Called for its side effect: the pixels must exist before they are written to.
            Pixels();
            for (int row = 0; row < height; ++row)
                std::copy_n(field + static_cast<size_t>(row) * width, width,
                            pixels_.begin() + static_cast<ptrdiff_t>((y + row) * kAtlasSize + x));
            dirty_ = true;
            glyph.hasBitmap = true;
            // The rasteriser's offsets run downward from the baseline, so they are negated and
            // swapped: offset -40 and height 50 span y from -10 to 40.
            glyph.min = {static_cast<float>(offsetX), -static_cast<float>(offsetY + height)};
            glyph.max = {static_cast<float>(offsetX + width), -static_cast<float>(offsetY)};
            glyph.uvMin = {static_cast<float>(x) / kAtlasSize,
                           static_cast<float>(y + height) / kAtlasSize};
            glyph.uvMax = {static_cast<float>(x + width) / kAtlasSize,
                           static_cast<float>(y) / kAtlasSize};
        } else if (!fullReported_) {
            fullReported_ = true;
            Log::Error("Font atlas is full; some letters are left out");
        }
        stbtt_FreeSDF(field, nullptr);
    }
    // Cached even without a bitmap, so a space or a letter that found no room still moves the pen
    // and is not baked again. References into the map stay valid as it grows.
    return face.glyphs.emplace(codepoint, glyph).first->second;
}

// The middle of the block, so that filtering blends only full pixels.
glm::vec2 FontAtlas::SolidUv() const {
    float middle = static_cast<float>(kSolidBlock) * 0.5f / kAtlasSize;
    return {middle, middle};
}

// Appends to `out` and moves only the quads it added. Positions are in atlas pixels until the last
// loop turns them into line heights. Returns false when the boxes stand in for an unreadable font.
bool FontAtlas::Layout(std::string_view text, bool bold, Anchor anchor, float lineSpacing,
                       std::vector<Quad>& out, glm::vec2* size) {
    Face& face = FaceFor(bold);
    const float lineStep = kBakeLineHeight * lineSpacing;
    const size_t firstQuad = out.size();
    std::vector<std::pair<size_t, float>> lines;  // first quad and width of each line
    lines.emplace_back(firstQuad, 0.0f);
    float penX = 0.0f;
    // The top of the first line is y = 0, so the baseline lies one ascent below it; without a font
    // 0.76 of a line stands in.
    float baseline = -(face.loaded ? face.ascent : kBakeLineHeight * 0.76f);
    uint32_t previous = 0;
    glm::vec2 solid = SolidUv();
    size_t index = 0;
    while (index < text.size()) {
        uint32_t codepoint = NextCodepoint(text, index);
        if (codepoint == '\n') {
            lines.back().second = penX;
            lines.emplace_back(out.size(), 0.0f);
            penX = 0.0f;
            baseline -= lineStep;
            // No kerning across a line break.
            previous = 0;
            continue;
        }
        if (!face.loaded) {
            if (codepoint != ' ')
                out.push_back(
                    {{penX + 2.0f, baseline}, {penX + 22.0f, baseline + 30.0f}, solid, solid});
            penX += 26.0f;
            continue;
        }
        if (previous)
            penX += static_cast<float>(stbtt_GetCodepointKernAdvance(
                        &face.info, static_cast<int>(previous), static_cast<int>(codepoint))) *
                    face.scale;
        const Glyph& glyph = GlyphFor(face, codepoint);
        if (glyph.hasBitmap) {
            glm::vec2 pen(penX, baseline);
            out.push_back({pen + glyph.min, pen + glyph.max, glyph.uvMin, glyph.uvMax});
        }
        penX += glyph.advance;
        previous = codepoint;
    }
    lines.back().second = penX;

    float blockWidth = 0.0f;
    for (const auto& line : lines)
        blockWidth = std::max(blockWidth, line.second);
    // The last line counts in full and the others by their step: two lines at spacing 1.5 are 2.5
    // line heights tall.
    float blockHeight = kBakeLineHeight + lineStep * static_cast<float>(lines.size() - 1);
    glm::vec2 point = AnchorPoint(anchor);
    for (size_t line = 0; line < lines.size(); ++line) {
        size_t end = line + 1 < lines.size() ? lines[line + 1].first : out.size();
        // Needs the widest line, hence the second pass. Centred, a line of 100 in a block of 200
        // shifts by 50 - 100 = -50 and so straddles the origin.
        float shiftX = (blockWidth - lines[line].second) * point.x - blockWidth * point.x;
        float shiftY = blockHeight * (1.0f - point.y);
        for (size_t q = lines[line].first; q < end; ++q) {
            out[q].min = (out[q].min + glm::vec2(shiftX, shiftY)) / kBakeLineHeight;
            out[q].max = (out[q].max + glm::vec2(shiftX, shiftY)) / kBakeLineHeight;
        }
    }
    if (size)
        *size = glm::vec2(blockWidth, blockHeight) / kBakeLineHeight;
    return face.loaded;
}

}  // namespace engine
