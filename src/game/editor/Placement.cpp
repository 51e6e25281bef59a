/*
 * Checks a proposed piece or cube against the building area, the level's cubes and the other
 * pieces, and returns the first problem it meets as a sentence. PieceProblem and CubeProblem share
 * the same overlap test and layer rule, so a piece and a cube exclude each other whichever comes
 * first. Controls get a last test through a PlayView of the level. The level itself is only read.
 */
#include "game/editor/Placement.h"

#include "game/editor/PieceCatalogue.h"
#include "game/editor/PlayView.h"

namespace game {
namespace {

// Lets neighbours touch: boxes covering x 0 to 1 and 1 to 2 share an edge but do not overlap, even
// with small rounding errors.
constexpr float kOverlapTolerance = 1e-3f;

bool Overlap(glm::vec2 lowA, glm::vec2 highA, glm::vec2 lowB, glm::vec2 highB) {
    return lowA.x < highB.x - kOverlapTolerance && lowB.x < highA.x - kOverlapTolerance &&
           lowA.y < highB.y - kOverlapTolerance && lowB.y < highA.y - kOverlapTolerance;
}

// Whether pieces of these two layers keep out of each other.
bool Clash(PieceLayer a, PieceLayer b) {
    return a == b;
}

// Whether a piece of this layer keeps out of cubes.
bool KeepsOutOfCubes(PieceLayer layer) {
    return layer != PieceLayer::Front;
}

// The tolerance widens the area here, so a footprint flush with the border passes.
bool InsideArea(glm::vec2 low, glm::vec2 high) {
    return low.x >= static_cast<float>(Placement::kMinX) - kOverlapTolerance &&
           high.x <= static_cast<float>(Placement::kMaxX) + kOverlapTolerance &&
           low.y >= static_cast<float>(Placement::kMinY) - kOverlapTolerance &&
           high.y <= static_cast<float>(Placement::kMaxY) + kOverlapTolerance;
}

}  // namespace

std::string Placement::NameOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string Placement::PieceProblem(const LevelDocument& level, const Piece& piece,
                                    std::string_view ignore) {
    const PieceInfo& info = PieceCatalogue::Of(piece.kind);
    const glm::vec2 low = piece.FootprintMin(), high = piece.FootprintMax();
    if (!InsideArea(low, high))
        return "That is outside the area a level is built in";
    if (info.underGeometry && !level.GeometryEditable())
        return "This level's geometry is turned or scaled; the editor cannot place in it";
    // An empty `ignore` means a new piece. Moving a character adds none, so the limit does not
    // stop it.
    if (piece.kind == PieceKind::Player && ignore.empty() &&
        level.CountOf(PieceKind::Player) >= kMostCharacters)
        return "A level has at most " + std::to_string(kMostCharacters) + " characters";
    if (KeepsOutOfCubes(info.layer)) {
        // Visits the cells the footprint reaches: x from 0.2 to 1.2 gives cells 0 and 1. Flooring
        // before the cast matters below zero, where a bare cast would turn -0.5 into 0 instead of
        // -1.
        for (int x = static_cast<int>(std::floor(low.x)); x < static_cast<int>(std::ceil(high.x));
             ++x)
            for (int y = static_cast<int>(std::floor(low.y));
                 y < static_cast<int>(std::ceil(high.y)); ++y) {
                Cell cell{x, y};
                if (level.HasCube(cell) &&
                    Overlap(low, high, cell.Corner(), cell.Corner() + glm::vec2(1.0f)))
                    return "A cube is in the way";
            }
    }
    for (const Piece& other : level.Pieces()) {
        // The piece's own path is skipped too, so a changed copy does not collide with its stored
        // self.
        if (other.path == ignore || other.path == piece.path)
            continue;
        if (!Clash(info.layer, PieceCatalogue::Of(other.kind).layer))
            continue;
        if (Overlap(low, high, other.FootprintMin(), other.FootprintMax()))
            return NameOf(other.path) + " is in the way";
    }
    // ControlViewProblem's text continues a sentence, hence the prefix.
    if (info.control)
        if (std::string problem = ControlViewProblem(level, piece); !problem.empty())
            return "The control " + problem;
    return {};
}

std::string Placement::CubeProblem(const LevelDocument& level, Cell cell) {
    const glm::vec2 low = cell.Corner(), high = low + glm::vec2(1.0f);
    if (!InsideArea(low, high))
        return "That is outside the area a level is built in";
    if (!level.GeometryEditable())
        return "This level's geometry is turned or scaled; the editor cannot place in it";
    for (const Piece& piece : level.Pieces()) {
        // Front controls may stand before a cube, so they do not block one.
        if (!KeepsOutOfCubes(PieceCatalogue::Of(piece.kind).layer))
            continue;
        if (Overlap(low, high, piece.FootprintMin(), piece.FootprintMax()))
            return NameOf(piece.path) + " is in the way";
    }
    return {};
}

std::string Placement::ControlViewProblem(const LevelDocument& level, const Piece& piece) {
    const PieceInfo& info = PieceCatalogue::Of(piece.kind);
    // The tapped box: the footprint, as deep as a button's plate.
    const glm::vec3 half(info.halfExtents, 0.2f);
    // Moved by the same offset as the footprint, keeping the piece's own depth.
    const glm::vec3 middle = piece.position + glm::vec3(info.footprintOffset, 0.0f);
    // The label passed below must match this aspect.
    PlayView widest(level, PlayView::kWidestAspect);
    return widest.ControlProblem(middle, half, "21:9");
}

}  // namespace game
