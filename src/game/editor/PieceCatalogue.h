#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/editor/PieceKind.h"

namespace game {

// What the editor knows of one kind of piece: how it is named, drawn in the palette, written
// into a level and how much room it takes. Positions are world units on the play plane.
struct PieceInfo {
    PieceKind kind;
    // How tools are named in messages and tests ("box").
    std::string_view id;
    // The palette's label and symbol.
    std::string_view label;
    std::string_view symbol;
    // The template a new piece instantiates; empty for level cubes.
    std::string_view templatePath;
    // The first name a new piece takes ("Box", then "Box2", ...).
    std::string_view baseName;
    PieceLayer layer;
    // Whether it is a child of "Geometry" and so turns with the level's quarter turns.
    bool underGeometry;
    // The piece's position inside the cell it is placed in, from the cell's bottom-left corner.
    glm::vec2 anchor;
    // Its depth: 0 on the play plane, in front of it for controls.
    float depth;
    // The room it takes on its layer: a rectangle of these half sizes around position + offset.
    glm::vec2 halfExtents;
    glm::vec2 footprintOffset;
    // Arrows and dash buttons point one of four ways.
    bool directional;
    // A control button: it must be seen whole on every screen shape.
    bool control;
};

// The table of every piece kind, in palette order.
class PieceCatalogue {
public:
    static const std::vector<PieceInfo>& All();
    static const PieceInfo& Of(PieceKind kind);
    // The kind a tool id names, or null.
    static const PieceInfo* FindId(std::string_view id);
    // The kind whose template a level entry instantiates, or null.
    static const PieceInfo* FindTemplate(std::string_view templatePath);
    // The template of a platform variant, and the variant of a platform template.
    static std::string_view PlatformTemplate(PlatformVariant variant);
    // The platform component each variant carries ("MovingPlatform", ...).
    static std::string_view PlatformComponent(PlatformVariant variant);
};

}  // namespace game
