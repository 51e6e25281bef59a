/*
 * Reads a level's JSON scene into the pieces, cube blocks, cube map and camera rig that the editor
 * asks about. Load checks a new scene, swaps it in, completes it and calls Rescan, which empties
 * the derived members and fills them again from scene_. Rescan sends the children of "Geometry"
 * through ScanGeometryChild and the other top entries through ScanTop, and these hand each entry
 * to the reader that fits it. An entry no reader accepts stays in scene_ and just has no
 * counterpart in the lists. Pointers and references into those lists last until the next Rescan.
 */
#include "game/editor/LevelDocument.h"

#include <algorithm>
#include <cmath>

#include "game/editor/PieceCatalogue.h"

namespace game {
namespace {

// Absolute slack, in world units, for sums and halves of floats that should land on the grid:
// 2.99995 still counts as 3, 2.999 does not.
constexpr float kTolerance = 1e-4f;

// Strictly less than the tolerance, so a NaN on either side compares as not near and fails the
// grid tests built on this.
bool Near(float a, float b) {
    return std::fabs(a - b) < kTolerance;
}

bool IsWhole(float value) {
    return Near(value, std::round(value));
}

// Whether an entry is a plain unit cube of level geometry: no template, no children, no turn or
// scale, and nothing but a cube renderer drawing the level's cube material.
bool IsPlainCube(const nlohmann::json& entry) {
    // The test for "components" has to come before the lookup below, because indexing a const json
    // object with a key it lacks is undefined behaviour.
    if (!entry.is_object() || entry.contains("template") || entry.contains("children") ||
        entry.contains("rotation") || entry.contains("scale") || !entry.contains("components"))
        return false;
    const nlohmann::json& components = entry["components"];
    if (!components.is_array() || components.size() != 1)
        return false;
    const nlohmann::json& renderer = components[0];
    // The type and the material must be written out, since their empty fallbacks fail the
    // comparison, while a missing mesh counts as "cube". With those two keys required, the size
    // limit leaves room for one more.
    return renderer.value("type", std::string()) == "MeshRenderer" &&
           renderer.value("mesh", std::string("cube")) == "cube" &&
           renderer.value("material", std::string()) == "materials/cube" && renderer.size() <= 3;
}

// Gives 0 for x and 1 for y, from either the letter or the number. A missing value means x; a
// value that is present but unreadable gives nothing, which makes ReadPiece turn the platform down
// rather than guess its path.
std::optional<int> AxisOf(const nlohmann::json* value) {
    if (!value)
        return 0;
    if (value->is_string()) {
        std::string name = value->get<std::string>();
        if (name == "x")
            return 0;
        if (name == "y")
            return 1;
        return std::nullopt;
    }
    if (value->is_number_integer() && value->get<int>() >= 0 && value->get<int>() <= 1)
        return value->get<int>();
    return std::nullopt;
}

// A missing key and a value of the wrong type both give the fallback, so a reader can pass the
// result of a field lookup without testing it first.
float NumberOr(const nlohmann::json* value, float fallback) {
    return value && value->is_number() ? value->get<float>() : fallback;
}

}  // namespace

// Without a follow component, or without characters to frame, the camera stays where it is
// written. Otherwise x and y come from the characters and the depth stays as written.
glm::vec3 CameraRig::StartPosition(std::optional<glm::vec2> charactersMean) const {
    if (!follows || !charactersMean)
        return position;
    // FollowCamera::FramedPosition with the start height and depth.
    float candidateY = yIsFixed ? position.y : charactersMean->y + yOffset;
    // yOffset is also the lowest height allowed, even for a fixed y. With yOffset 3.5, a mean
    // height of 2 gives 5.5, while a mean of -1 gives 2.5 and is raised to 3.5.
    float y = candidateY > yOffset ? candidateY : yOffset;
    // Clamped to the follow range: with minX 0 and maxX 10, a mean x of 12 puts the camera at 10.
    float x =
        charactersMean->x < minX ? minX : (charactersMean->x > maxX ? maxX : charactersMean->x);
    return {x, y, position.z};
}

LevelDocument::LevelDocument(SceneEntries::TemplateLookup templates)
    : templates_(std::move(templates)) {
    // Rescan and Title index "objects" without checking for it, so even a document nothing was
    // loaded into must hold the array.
    scene_ = {{"objects", nlohmann::json::array()}};
    Rescan();
}

// Every check runs on the parameter before scene_ is touched, so a failed load leaves the previous
// level and its lists as they were. An entry's error names its index, as in "shownAs /objects/3:
// expected an object entry".
engine::Status LevelDocument::Load(nlohmann::json scene, const std::string& shownAs) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        return engine::Status::Error(shownAs + ": expected a scene {\"objects\": [...]}");
    for (size_t index = 0; index < scene["objects"].size(); ++index)
        if (!scene["objects"][index].is_object())
            return engine::Status::Error(shownAs + " /objects/" + std::to_string(index) +
                                         ": expected an object entry");
    scene_ = std::move(scene);
    // Comes before Rescan so that a camera or "Geometry" added here is read along with the entries
    // from the scene.
    EnsureFurniture();
    Rescan();
    return {};
}

// Linear search for the exact path; the first match wins. The pointer goes into pieces_, so it
// must not be kept across an edit or a load that scans again.
const Piece* LevelDocument::Find(std::string_view path) const {
    for (const Piece& piece : pieces_)
        if (piece.path == path)
            return &piece;
    return nullptr;
}

// Counts pieces only. Cubes live in blocks_ and cubes_, and ReadPiece refuses their kind, so
// asking for PieceKind::Cube gives 0.
int LevelDocument::CountOf(PieceKind kind) const {
    return static_cast<int>(std::count_if(
        pieces_.begin(), pieces_.end(), [kind](const Piece& piece) { return piece.kind == kind; }));
}

// Averages the Player pieces in world units: characters at (2, 1) and (6, 3) give (4, 2). With
// none it returns nothing, which avoids a division by zero and tells StartPosition to keep the
// written position.
std::optional<glm::vec2> LevelDocument::CharactersMean() const {
    glm::vec2 sum(0.0f);
    int count = 0;
    for (const Piece& piece : pieces_) {
        if (piece.kind != PieceKind::Player)
            continue;
        sum += glm::vec2(piece.position);
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<float>(count);
}

// Searched in the document on each call, not stored by Rescan. A "Title" child whose label has no
// string text is passed over and the search goes on; when nothing is found the result is empty.
std::string LevelDocument::Title() const {
    for (const nlohmann::json& entry : scene_["objects"]) {
        if (!SceneEntries::HasComponent(entry, "ButtonCallback", templates_))
            continue;
        const nlohmann::json* children = SceneEntries::Key(entry, "children", templates_);
        if (!children || !children->is_array())
            continue;
        // The entry's own Title first: it lays its text over the template's.
        if (entry.contains("children") && entry["children"].is_array())
            for (const nlohmann::json& child : entry["children"])
                if (SceneEntries::NameOf(child, templates_) == "Title")
                    if (const nlohmann::json* text =
                            SceneEntries::Field(child, "ScreenLabel", "text", templates_);
                        text && text->is_string())
                        return text->get<std::string>();
        for (const nlohmann::json& child : *children)
            if (SceneEntries::NameOf(child, templates_) == "Title")
                if (const nlohmann::json* text =
                        SceneEntries::Field(child, "ScreenLabel", "text", templates_);
                    text && text->is_string())
                    return text->get<std::string>();
    }
    return {};
}

// Starts from nothing each time, so no piece, cube or camera setting of an earlier state survives.
// Block indices in cubes_ are handed out anew in document order.
void LevelDocument::Rescan() {
    pieces_.clear();
    blocks_.clear();
    cubes_.clear();
    camera_ = {};
    geometryOffset_ = glm::vec3(0.0f);
    geometryEditable_ = false;
    bool geometrySeen = false;
    for (const nlohmann::json& entry : scene_["objects"]) {
        std::string name = SceneEntries::NameOf(entry, templates_);
        // Only the first entry of this name is the container; a later one is read by ScanTop like
        // any other top entry.
        if (name == "Geometry" && !geometrySeen) {
            geometrySeen = true;
            // Must be set before the children are scanned, because their readers add it to get
            // world positions.
            geometryOffset_ = SceneEntries::Vector(entry, "position", templates_, glm::vec3(0.0f));
            glm::vec3 rotation =
                SceneEntries::Vector(entry, "rotation", templates_, glm::vec3(0.0f));
            glm::vec3 scale = SceneEntries::Vector(entry, "scale", templates_, glm::vec3(1.0f));
            // Children are placed by adding the offset alone, which is right only without turn or
            // scale. A turned or scaled "Geometry" therefore has none of its children read.
            geometryEditable_ = rotation == glm::vec3(0.0f) && scale == glm::vec3(1.0f);
            if (!geometryEditable_ || !entry.contains("children") || !entry["children"].is_array())
                continue;
            for (const nlohmann::json& child : entry["children"])
                ScanGeometryChild(child, "Geometry/" + SceneEntries::NameOf(child, templates_));
            continue;
        }
        ScanTop(entry);
    }
}

void LevelDocument::ScanTop(const nlohmann::json& entry) {
    std::string path = SceneEntries::NameOf(entry, templates_);
    if (SceneEntries::Key(entry, "tag", templates_) &&
        SceneEntries::Key(entry, "tag", templates_)->is_string() &&
        SceneEntries::Key(entry, "tag", templates_)->get<std::string>() == "MainCamera") {
        // The main camera fills the rig and is never tried as a piece.
        ReadCamera(entry);
        return;
    }
    // Top entries have no parent to add, so their written positions are already world positions.
    if (std::optional<Piece> piece = ReadPiece(entry, path, glm::vec3(0.0f)))
        pieces_.push_back(std::move(*piece));
}

void LevelDocument::ScanGeometryChild(const nlohmann::json& entry, const std::string& path) {
    // The order matters: a LevelCubes entry ends here even if its block is refused, then comes the
    // strict test for a shipped block, and only what fails that is tried as a piece.
    if (SceneEntries::HasComponent(entry, "LevelCubes", templates_)) {
        ReadEditorBlock(entry, path);
        return;
    }
    if (ReadShippedBlock(entry, path))
        return;
    if (std::optional<Piece> piece = ReadPiece(entry, path, geometryOffset_)) {
        piece->inGeometry = true;
        pieces_.push_back(std::move(*piece));
    }
}

// The fallbacks here serve a camera that leaves a key out, and some differ from CameraRig's own
// defaults, such as 60 degrees against 30. The struct's values for these stay in force only when
// the level has no main camera.
void LevelDocument::ReadCamera(const nlohmann::json& entry) {
    camera_.position = SceneEntries::Vector(entry, "position", templates_, camera_.position);
    camera_.rotation = SceneEntries::Vector(entry, "rotation", templates_, glm::vec3(0.0f));
    camera_.fieldOfView =
        NumberOr(SceneEntries::Field(entry, "Camera", "fieldOfView", templates_), 60.0f);
    // The fitter's base angle takes precedence over the Camera's: 60 on the Camera and 30 on the
    // fitter gives 30.
    if (const nlohmann::json* base =
            SceneEntries::Field(entry, "HorizontalFOVFitter", "baseFieldOfView", templates_))
        camera_.fieldOfView = NumberOr(base, camera_.fieldOfView);
    const nlohmann::json* band =
        SceneEntries::Field(entry, "HorizontalFOVFitter", "keepTopBandFree", templates_);
    camera_.keepTopBandFree = band && band->is_boolean() && band->get<bool>();
    const char* follow = "CameraMovementMultiplayer";
    camera_.follows = SceneEntries::HasComponent(entry, follow, templates_);
    camera_.minX = NumberOr(SceneEntries::Field(entry, follow, "minX", templates_), 0.0f);
    camera_.maxX = NumberOr(SceneEntries::Field(entry, follow, "maxX", templates_), 0.0f);
    camera_.yOffset = NumberOr(SceneEntries::Field(entry, follow, "yOffset", templates_), 1.0f);
    const nlohmann::json* fixed = SceneEntries::Field(entry, follow, "yIsFixed", templates_);
    camera_.yIsFixed = fixed && fixed->is_boolean() && fixed->get<bool>();
}

// Turns the collider's rectangle into cells. A middle of (3, 0.5) with size (4, 1) has its corner
// at (1, 0) and yields four cells in one row. A rectangle off the grid or smaller than one cell
// adds no block.
void LevelDocument::ReadEditorBlock(const nlohmann::json& entry, const std::string& path) {
    glm::vec3 middle =
        geometryOffset_ + SceneEntries::Vector(entry, "position", templates_, glm::vec3(0.0f));
    glm::vec3 size =
        SceneEntries::ReadVector(SceneEntries::Field(entry, "BoxCollider", "size", templates_))
            .value_or(glm::vec3(1.0f));
    glm::vec2 corner = glm::vec2(middle) - glm::vec2(size) * 0.5f;
    if (!IsWhole(corner.x) || !IsWhole(corner.y) || !IsWhole(size.x) || !IsWhole(size.y) ||
        size.x < 1.0f || size.y < 1.0f)
        return;
    CubeBlock block{path, true, {}};
    // Asks with the middle of the first cell, since the corner lies on the border between cells,
    // where a tiny rounding error could pick the neighbour.
    Cell first = Cell::At(corner + glm::vec2(0.5f));
    for (int dx = 0; dx < static_cast<int>(std::round(size.x)); ++dx)
        for (int dy = 0; dy < static_cast<int>(std::round(size.y)); ++dy)
            block.cells.push_back({first.x + dx, first.y + dy});
    // blocks_.size() is the index this block is about to get, so the map has to be filled before
    // the push_back.
    for (const Cell& cell : block.cells)
        cubes_[cell] = blocks_.size();
    blocks_.push_back(std::move(block));
}

// Returns false for anything that is not exactly such a block, and the caller then tries the entry
// as a piece. cubes_ and blocks_ are written only after the last check, so a refusal leaves no
// trace.
bool LevelDocument::ReadShippedBlock(const nlohmann::json& entry, const std::string& path) {
    if (!entry.is_object() || entry.contains("template") || entry.contains("rotation") ||
        entry.contains("scale") || !entry.contains("children") || !entry["children"].is_array() ||
        entry["children"].empty() || !entry.contains("components") ||
        !entry["components"].is_array() || entry["components"].size() != 1)
        return false;
    const nlohmann::json& collider = entry["components"][0];
    if (collider.value("type", std::string()) != "BoxCollider" ||
        collider.value("isTrigger", false) || collider.contains("center"))
        return false;
    std::optional<glm::vec3> size =
        SceneEntries::ReadVector(collider.contains("size") ? &collider["size"] : nullptr);
    glm::vec3 origin =
        geometryOffset_ + SceneEntries::Vector(entry, "position", templates_, glm::vec3(0.0f));
    if (!size || !Near(size->z, 1.0f))
        return false;
    CubeBlock block{path, false, {}};
    for (const nlohmann::json& child : entry["children"]) {
        if (!IsPlainCube(child))
            return false;
        glm::vec3 local = SceneEntries::Vector(child, "position", templates_, glm::vec3(0.0f));
        // The cube's lower left corner, which must be whole. With the block at x 2 and a child at
        // -1.5, the centre is 0.5 and the corner 0.
        glm::vec2 at = glm::vec2(origin + local) - glm::vec2(0.5f);
        if (!IsWhole(at.x) || !IsWhole(at.y) || !Near(local.z, 0.0f))
            return false;
        block.cells.push_back(Cell::At(at + glm::vec2(0.5f)));
    }
    // The children must tile the collider exactly: as many cubes as it holds, all inside it.
    glm::vec2 low = glm::vec2(origin) - glm::vec2(*size) * 0.5f;
    // Whole sides are required as well as the right count, because a collider of 1.5 by 2 would
    // also match three cubes.
    glm::vec2 high = glm::vec2(origin) + glm::vec2(*size) * 0.5f;
    if (!IsWhole(size->x) || !IsWhole(size->y) ||
        std::lround(size->x * size->y) != static_cast<long>(block.cells.size()))
        return false;
    // Sorted on a copy, to leave the block's cells in written order. Two cubes on one spot in a 2
    // by 1 collider would pass the count and the bounds yet leave a gap; with duplicates ruled
    // out, the three tests together prove an exact tiling.
    std::vector<Cell> sorted = block.cells;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    // The tolerance absorbs rounding at the collider's edges. A cell that an earlier block already
    // holds also refuses this one, so it cannot take over that block's entry in cubes_.
    for (const Cell& cell : block.cells)
        if (cell.Corner().x < low.x - kTolerance || cell.Corner().y < low.y - kTolerance ||
            cell.Corner().x + 1.0f > high.x + kTolerance ||
            cell.Corner().y + 1.0f > high.y + kTolerance || cubes_.contains(cell))
            return false;
    for (const Cell& cell : block.cells)
        cubes_[cell] = blocks_.size();
    blocks_.push_back(std::move(block));
    return true;
}

// Works out the kind first, from the template or from the components, then reads the fields that
// kind uses. Nothing is returned for an entry that is no piece, and the document keeps it
// untouched.
std::optional<Piece> LevelDocument::ReadPiece(const nlohmann::json& entry, const std::string& path,
                                              glm::vec3 parentOffset) const {
    const PieceInfo* info = PieceCatalogue::FindTemplate(SceneEntries::TemplateOf(entry));
    // A gate may be written out in the level without a known template, so its component identifies
    // it.
    const bool inlineGate = !info && SceneEntries::HasComponent(entry, "Gate", templates_);
    std::string platformType;
    for (PlatformVariant variant :
         {PlatformVariant::Eased, PlatformVariant::Centred, PlatformVariant::Cart})
        if (SceneEntries::HasComponent(entry, PieceCatalogue::PlatformComponent(variant),
                                       templates_))
            platformType = PieceCatalogue::PlatformComponent(variant);
    // The Gate component is considered before the platform ones, and a platform component
    // outweighs the kind the template suggests.
    if (inlineGate)
        info = &PieceCatalogue::Of(PieceKind::Gate);
    else if (!platformType.empty())
        info = &PieceCatalogue::Of(PieceKind::Platform);
    // Cubes are tracked as blocks, not as pieces.
    if (!info || info->kind == PieceKind::Cube)
        return std::nullopt;
    Piece piece;
    piece.kind = info->kind;
    piece.path = path;
    piece.position =
        parentOffset + SceneEntries::Vector(entry, "position", templates_, glm::vec3(0.0f));
    glm::vec3 rotation = SceneEntries::Vector(entry, "rotation", templates_, glm::vec3(0.0f));
    glm::vec3 scale = SceneEntries::Vector(entry, "scale", templates_, glm::vec3(1.0f));
    switch (piece.kind) {
        case PieceKind::Arrow:
        case PieceKind::Dash:
            // A turn that matches no facing is shown as Left instead of dropping the piece.
            piece.facing = FacingOf(rotation).value_or(Facing::Left);
            break;
        case PieceKind::NoEntry:
            // A region's width and height are its object's x and y scale, so an unscaled one is 1
            // by 1.
            piece.size = glm::vec2(scale);
            break;
        case PieceKind::Symbol:
            piece.link = SceneEntries::ReferencePath(
                SceneEntries::Field(entry, "ButtonObjectSymbol", "buttonSymbolTarget", templates_));
            break;
        case PieceKind::Switch:
            piece.link = SceneEntries::ReferencePath(
                SceneEntries::Field(entry, "ButtonObjectSwitch", "player", templates_));
            break;
        case PieceKind::Arrow4:
            piece.link = SceneEntries::ReferencePath(
                SceneEntries::Field(entry, "ButtonArrow4", "player", templates_));
            break;
        case PieceKind::Platform: {
            for (PlatformVariant variant :
                 {PlatformVariant::Eased, PlatformVariant::Centred, PlatformVariant::Cart})
                if (PieceCatalogue::PlatformComponent(variant) == platformType)
                    piece.variant = variant;
            std::optional<int> axis =
                AxisOf(SceneEntries::Field(entry, platformType, "moveDirection", templates_));
            // Without a readable axis min and max have no direction, so the entry is not offered
            // as a platform.
            if (!axis)
                return std::nullopt;
            piece.axis = *axis;
            piece.min = NumberOr(SceneEntries::Field(entry, platformType, "min", templates_), 0.0f);
            piece.max = NumberOr(SceneEntries::Field(entry, platformType, "max", templates_), 0.0f);
            break;
        }
        default:
            break;
    }
    return piece;
}

}  // namespace game
