#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Status.h"
#include "game/editor/Cell.h"
#include "game/editor/Piece.h"
#include "game/editor/SceneEntries.h"

namespace game {

// A block of level cubes in the level: one entry under "Geometry". The editor writes its own
// blocks as LevelCubes entries ("Cubes1", ...) and re-cuts them into rectangles whenever their
// cubes change; a shipped block (a collider whose children are exactly its unit cubes on the
// grid) is kept as written until one of its cubes is taken away.
struct CubeBlock {
    std::string path;
    // Whether the editor wrote it (a LevelCubes entry).
    bool editorMade = false;
    std::vector<Cell> cells;
};

// How the level's main camera frames it: where it stands as written, its turn and its follow
// settings (FollowCamera). World units and degrees.
struct CameraRig {
    glm::vec3 position{0.0f, 3.5f, -20.0f};
    glm::vec3 rotation{3.0f, 0.0f, 0.0f};
    // The vertical field of view on the reference screen, and whether the play area is fitted
    // below the screen's top band (HorizontalFOVFitter::keepTopBandFree).
    float fieldOfView = 30.0f;
    bool keepTopBandFree = false;
    // Whether it follows the characters (a CameraMovementMultiplayer), and how.
    bool follows = false;
    float minX = 0.0f;
    float maxX = 0.0f;
    float yOffset = 3.5f;
    bool yIsFixed = false;

    // Where it stands at the first frame, framing the characters' mean position.
    glm::vec3 StartPosition(std::optional<glm::vec2> charactersMean) const;
};

// A level being edited: its scene document, which is the truth, and what the editor reads from
// it (the pieces, the cubes, the camera). Every entry the editor does not recognise is kept as
// it was written, so a level loaded and written unchanged is the same level. Edits change the
// document and read it again; each leaves it a whole level (names unique among their siblings,
// references between pieces kept up). Positions are world units.
class LevelDocument {
public:
    // What a new piece is.
    struct PiecePlan {
        PieceKind kind = PieceKind::Box;
        // Where its object stands (the anchor in its cell).
        glm::vec3 position{0.0f};
        Facing facing = Facing::Right;
        glm::vec2 size{1.0f, 1.0f};
        PlatformVariant variant = PlatformVariant::Eased;
        int axis = 0;
        float min = 0.0f;
        float max = 0.0f;
        // The object it names (a symbol's marker, a character); empty: the first character.
        std::string link;
    };

    explicit LevelDocument(SceneEntries::TemplateLookup templates = {});

    // Takes a scene document; fails, naming what is wrong, when it is not {"objects": [...]}.
    // The furniture every level needs and that the document lacks is added (EnsureFurniture).
    engine::Status Load(nlohmann::json scene, const std::string& shownAs);
    // A new level: a floor, a character, its gate, two arrows and the furniture.
    void NewLevel(std::string_view title);

    const nlohmann::json& Scene() const { return scene_; }
    const SceneEntries::TemplateLookup& Templates() const { return templates_; }

    const std::vector<Piece>& Pieces() const { return pieces_; }
    const Piece* Find(std::string_view path) const;
    // Every cube, with the index of its block in Blocks().
    const std::map<Cell, size_t>& Cubes() const { return cubes_; }
    const std::vector<CubeBlock>& Blocks() const { return blocks_; }
    bool HasCube(Cell cell) const { return cubes_.contains(cell); }
    // Whether "Geometry" can take cubes and pieces (it exists and is not turned or scaled).
    bool GeometryEditable() const { return geometryEditable_; }
    glm::vec3 GeometryOffset() const { return geometryOffset_; }
    const CameraRig& Camera() const { return camera_; }
    // The level's title on its screen, or empty.
    std::string Title() const;
    // The mean position of the characters, when there are any.
    std::optional<glm::vec2> CharactersMean() const;
    int CountOf(PieceKind kind) const;

    // Edits. Each refers to pieces by path and does nothing for a path it does not know.
    void SetCubes(const std::vector<Cell>& add, const std::vector<Cell>& remove);
    // Adds a piece and returns its path.
    std::string Add(const PiecePlan& plan);
    // Moves a piece's object to `position`; a platform takes its path along, a no-entry region
    // its landing place.
    void Move(std::string_view path, glm::vec3 position);
    // Removes a piece, with its partner (a symbol's marker, a marker's symbols).
    void Remove(std::string_view path);
    void SetFacing(std::string_view path, Facing facing);
    // A platform's path; its object moves onto the path when it is off it.
    void SetPlatformPath(std::string_view path, int axis, float min, float max);
    void SetPlatformVariant(std::string_view path, PlatformVariant variant);
    // A no-entry region's rectangle: its middle and size.
    void SetRegion(std::string_view path, glm::vec2 middle, glm::vec2 size);
    void SetLink(std::string_view path, std::string target);
    void SetTitle(std::string_view title);
    // The reset plane under everything, the sky plane over it and the camera's follow range
    // around it, widened only (a written level that fits keeps its own); run after edits.
    void UpdateFurniture();
    // Adds what every level needs and the document lacks: the level and movement managers, a
    // main camera, a look, "Geometry", the screen buttons, the reset and sky planes.
    void EnsureFurniture();

private:
    void Rescan();
    void ScanTop(const nlohmann::json& entry);
    void ScanGeometryChild(const nlohmann::json& entry, const std::string& path);
    std::optional<Piece> ReadPiece(const nlohmann::json& entry, const std::string& path,
                                   glm::vec3 parentOffset) const;
    bool ReadShippedBlock(const nlohmann::json& entry, const std::string& path);
    void ReadEditorBlock(const nlohmann::json& entry, const std::string& path);
    void ReadCamera(const nlohmann::json& entry);
    nlohmann::json* GeometryChildren();
    nlohmann::json MakeEntry(const PiecePlan& plan, const std::string& name) const;
    std::string UniqueName(const nlohmann::json& siblings, std::string_view base) const;
    void Relink(std::string_view removedPlayer);
    // The content's extent, world units, or nothing for an empty level.
    std::optional<std::pair<glm::vec2, glm::vec2>> ContentBounds() const;

    SceneEntries::TemplateLookup templates_;
    nlohmann::json scene_;
    std::vector<Piece> pieces_;
    std::vector<CubeBlock> blocks_;
    std::map<Cell, size_t> cubes_;
    CameraRig camera_;
    glm::vec3 geometryOffset_{0.0f};
    bool geometryEditable_ = false;
};

}  // namespace game
