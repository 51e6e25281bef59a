/*
 * Combines a piece's position with its kind's catalogue entry to give the rectangle it occupies,
 * and turns a platform's travel limits into world points.
 */
#include "game/editor/Piece.h"

#include "game/editor/PieceCatalogue.h"

namespace game {
namespace {

glm::vec2 HalfExtents(const Piece& piece) {
    // A region carries its own size, so the catalogue's half extents do not describe it.
    if (piece.kind == PieceKind::NoEntry)
        return piece.size * 0.5f;
    return PieceCatalogue::Of(piece.kind).halfExtents;
}

}  // namespace

glm::vec2 Piece::FootprintMin() const {
    return glm::vec2(position) + PieceCatalogue::Of(kind).footprintOffset - HalfExtents(*this);
}

glm::vec2 Piece::FootprintMax() const {
    return glm::vec2(position) + PieceCatalogue::Of(kind).footprintOffset + HalfExtents(*this);
}

glm::vec3 Piece::PathEnd(int end) const {
    glm::vec3 at = position;
    at[axis] = end == 0 ? min : max;
    return at;
}

}  // namespace game
