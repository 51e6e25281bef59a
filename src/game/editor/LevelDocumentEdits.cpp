/*
 * Edits a level kept as JSON scene entries: it places, moves, links and removes pieces, recuts
 * cubes into blocks, and keeps cameras and trigger planes wide enough for the content. Methods
 * that change a placed piece read its world values from the scanned Piece, write them into the
 * matching entry, then Rescan so that pieces_, cubes_ and blocks_ agree with scene_ again. Entries
 * under Geometry store positions less geometryOffset_. A missing target or wrong kind ends an edit
 * without change. Placement rules are not checked here: LevelEditor asks before it calls.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "game/camera/HorizontalFOVFitter.h"
#include "game/editor/CubePartition.h"
#include "game/editor/LevelDocument.h"
#include "game/editor/PieceCatalogue.h"

namespace game {
namespace {

// Used both as the name of the entry EnsureFurniture makes and as the target of the references
// below, so the two stay in step through one constant.
constexpr const char* kMovementManager = "MovementManager";
constexpr const char* kLevelManager = "LevelManager";
// The reference phone's shape (LEVELS.md).
constexpr float kReferenceAspect = 2340.0f / 1080.0f;
// Content this far past the edge of a level's view is taken as a frame, not as play area.
constexpr float kFrameSlack = 1.0f;
// How far under the lowest content the reset plane lies, and how much wider than the content.
constexpr float kResetBelow = 1.5f;
// Added to the full width, so a plane centred on the content reaches 20 units past it on either
// side.
constexpr float kPlaneMargin = 40.0f;

nlohmann::json MovementReference() {
    return SceneEntries::Reference(kMovementManager, kMovementManager);
}

nlohmann::json LevelReference() {
    return SceneEntries::Reference(kLevelManager, kLevelManager);
}

std::string AxisName(int axis) {
    return axis == 1 ? "y" : "x";
}

// Where a no-entry region sends a swapped box: on top of it, or past its right side.
void SetLanding(nlohmann::json& component, glm::vec2 middle, glm::vec2 size) {
    // A component without a direction counts as vertical. For a region with middle (2, 3) and size
    // (4, 2), vertical lands at y = 3 + 1 + 0.5 = 4.5 and horizontal at x = 2 + 2 + 0.5 = 4.5.
    bool horizontal = component.value("direction", std::string("Vertical")) == "Horizontal";
    if (horizontal)
        component["modifiedBoxX"] = SceneEntries::NumberJson(middle.x + size.x * 0.5f + 0.5f);
    else
        component["modifiedBoxY"] = SceneEntries::NumberJson(middle.y + size.y * 0.5f + 0.5f);
}

bool HasRole(const nlohmann::json& objects, std::string_view component,
             const SceneEntries::TemplateLookup& templates) {
    for (const nlohmann::json& entry : objects)
        if (SceneEntries::HasComponent(entry, component, templates))
            return true;
    return false;
}

// The result points into the array itself, so inserting into or erasing from objects makes it
// invalid. Null when no entry has the component.
nlohmann::json* TopEntryWith(nlohmann::json& objects, std::string_view component,
                             const SceneEntries::TemplateLookup& templates) {
    for (nlohmann::json& entry : objects)
        if (SceneEntries::HasComponent(entry, component, templates))
            return &entry;
    return nullptr;
}

}  // namespace

// Gives the list that cubes and other geometry pieces live in, making an empty one where the entry
// has none or holds something other than an array. Null means the scene has no Geometry entry, and
// callers then give up the edit.
nlohmann::json* LevelDocument::GeometryChildren() {
    for (nlohmann::json& entry : scene_["objects"]) {
        if (SceneEntries::NameOf(entry, templates_) != "Geometry")
            continue;
        if (!entry.contains("children") || !entry["children"].is_array())
            entry["children"] = nlohmann::json::array();
        return &entry["children"];
    }
    return nullptr;
}

// The first piece keeps the bare base name and numbering starts at 2: with "Gate" taken the next
// is "Gate2", then "Gate3". Paths are built from names, so two siblings with one name could not be
// told apart.
std::string LevelDocument::UniqueName(const nlohmann::json& siblings, std::string_view base) const {
    std::set<std::string> taken;
    for (const nlohmann::json& sibling : siblings)
        taken.insert(SceneEntries::NameOf(sibling, templates_));
    std::string name(base);
    for (int number = 2; taken.contains(name); ++number)
        name = std::string(base) + std::to_string(number);
    return name;
}

// Rebuilds the editor's cubes as a whole instead of patching blocks: it gathers the cells of the
// editor's own blocks, applies the removals and then the additions, drops the old entries and
// writes freshly cut rectangles. A cell in both lists therefore ends up filled if it was free or
// in a replaced block. Shipped blocks stay as they are unless a removal touches them.
void LevelDocument::SetCubes(const std::vector<Cell>& add, const std::vector<Cell>& remove) {
    nlohmann::json* children = GeometryChildren();
    if (!children || !geometryEditable_)
        return;
    std::set<Cell> cells;
    std::set<std::string> replaced;
    for (const CubeBlock& block : blocks_)
        if (block.editorMade) {
            cells.insert(block.cells.begin(), block.cells.end());
            replaced.insert(block.path);
        }
    for (const Cell& cell : remove) {
        auto found = cubes_.find(cell);
        // Removing a cell that holds no cube is harmless and is passed over.
        if (found == cubes_.end())
            continue;
        const CubeBlock& block = blocks_[found->second];
        // Taking a cube out of a shipped block turns the rest of it into the editor's cubes.
        if (!block.editorMade && replaced.insert(block.path).second)
            cells.insert(block.cells.begin(), block.cells.end());
    }
    for (const Cell& cell : remove)
        cells.erase(cell);
    // A cell covered by a block that stays is skipped, since adding it would lay a second collider
    // over the same place. Cells of replaced blocks are free again, because those blocks are about
    // to go.
    for (const Cell& cell : add) {
        auto found = cubes_.find(cell);
        if (found == cubes_.end() || replaced.contains(blocks_[found->second].path))
            cells.insert(cell);
    }
    size_t insertAt = children->size();
    bool anyReplaced = false;
    // Walks backwards so that erasing one child does not shift those still to be looked at.
    // insertAt ends as the lowest index erased, which puts the new blocks where the first old one
    // stood.
    for (size_t index = children->size(); index-- > 0;) {
        std::string path = "Geometry/" + SceneEntries::NameOf((*children)[index], templates_);
        if (!replaced.contains(path))
            continue;
        children->erase(children->begin() + static_cast<long>(index));
        insertAt = index;
        anyReplaced = true;
    }
    // With nothing replaced, the new blocks go in front of the other children.
    if (!anyReplaced)
        insertAt = 0;
    std::vector<nlohmann::json> blocks;
    std::set<std::string> taken;
    for (const nlohmann::json& child : *children)
        taken.insert(SceneEntries::NameOf(child, templates_));
    int number = 0;
    // The counter runs on between calls, so blocks made in one pass get different names even
    // though they are not yet in taken. Names of blocks erased above may be used again.
    auto nextName = [&] {
        std::string name;
        do
            name = "Cubes" + std::to_string(++number);
        while (taken.contains(name));
        return name;
    };
    for (const CubePartition::Rect& rect : CubePartition::Cut(cells)) {
        glm::vec2 size(static_cast<float>(rect.width), static_cast<float>(rect.height));
        // Entries are placed by their middle. A rectangle with corner (-11, -3), 22 wide and 3
        // high, gets middle (0, -1.5) and a collider of size (22, 3, 1).
        glm::vec2 middle = rect.corner.Corner() + size * 0.5f;
        nlohmann::json entry = {
            {"name", nextName()},
            {"layer", "Geometry"},
            {"position", SceneEntries::VectorJson(glm::vec3(middle, 0.0f) - geometryOffset_)},
            {"components",
             nlohmann::json::array({{{"type", "BoxCollider"},
                                     {"size", SceneEntries::VectorJson(glm::vec3(size, 1.0f))}},
                                    {{"type", "LevelCubes"}}})}};
        blocks.push_back(std::move(entry));
    }
    // Inserting at insertAt + i keeps the blocks in the order they were cut.
    for (size_t i = 0; i < blocks.size(); ++i)
        children->insert(children->begin() + static_cast<long>(insertAt + i), std::move(blocks[i]));
    Rescan();
}

// Builds the entry for a new piece without touching the scene. It carries the template, name and
// position, plus the fields that depend on the plan; kinds that reach the default case need
// nothing more. Cubes do not come this way, as Add sends them to SetCubes.
nlohmann::json LevelDocument::MakeEntry(const PiecePlan& plan, const std::string& name) const {
    const PieceInfo& info = PieceCatalogue::Of(plan.kind);
    std::string templatePath(info.templatePath);
    if (plan.kind == PieceKind::Platform)
        templatePath = PieceCatalogue::PlatformTemplate(plan.variant);
    // Plans are in world space. Pieces under Geometry are stored relative to it, so its offset is
    // taken off here.
    glm::vec3 local = plan.position - (info.underGeometry ? geometryOffset_ : glm::vec3(0.0f));
    nlohmann::json entry = {
        {"template", templatePath}, {"name", name}, {"position", SceneEntries::VectorJson(local)}};
    auto component = [&entry](nlohmann::json fields) {
        entry["components"] = nlohmann::json::array({std::move(fields)});
    };
    // A switch or four-way button planned without a character gets the first one found in pieces_.
    // The symbol case reads plan.link itself, so this fallback cannot make it point at a
    // character.
    std::string link = plan.link;
    if (link.empty())
        for (const Piece& piece : pieces_)
            if (piece.kind == PieceKind::Player) {
                link = piece.path;
                break;
            }
    switch (plan.kind) {
        case PieceKind::Player:
            entry["rotation"] = SceneEntries::VectorJson({0.0f, 90.0f, 0.0f});
            break;
        case PieceKind::Arrow:
        case PieceKind::Dash:
            entry["rotation"] = SceneEntries::VectorJson(FacingRotation(plan.facing));
            component(
                {{"type", plan.kind == PieceKind::Arrow ? "ButtonObjectArrow" : "ButtonObjectDash"},
                 {"movement", MovementReference()}});
            break;
        case PieceKind::Symbol:
            component(
                {{"type", "ButtonObjectSymbol"},
                 {"movement", MovementReference()},
                 // Its marker comes with the end of the gesture that placed it; until then it
                 // points nowhere (a character has no marker to point at).
                 {"buttonSymbolTarget",
                  plan.link.empty() ? nlohmann::json()
                                    : SceneEntries::Reference(plan.link, "ButtonSymbolTarget")}});
            break;
        case PieceKind::Switch:
            component({{"type", "ButtonObjectSwitch"},
                       {"movement", MovementReference()},
                       {"player", SceneEntries::Reference(link, "CharacterController")}});
            break;
        case PieceKind::RotateLeft:
        case PieceKind::RotateRight:
            component({{"type", "ButtonObjectBase"}, {"movement", MovementReference()}});
            break;
        case PieceKind::Arrow4:
            component({{"type", "ButtonArrow4"},
                       {"movement", MovementReference()},
                       {"player", SceneEntries::Reference(link)}});
            break;
        case PieceKind::NoEntry: {
            // The region's size is stored as the entry's scale, with depth 1; SetRegion writes it
            // the same way.
            entry["scale"] = SceneEntries::VectorJson(glm::vec3(plan.size, 1.0f));
            nlohmann::json fields = {
                {"type", "NoEntryBox"}, {"direction", "Vertical"}, {"becomeKinematic", true}};
            SetLanding(fields, glm::vec2(plan.position), plan.size);
            component(std::move(fields));
            break;
        }
        case PieceKind::Platform:
            component({{"type", PieceCatalogue::PlatformComponent(plan.variant)},
                       {"moveDirection", AxisName(plan.axis)},
                       {"min", SceneEntries::NumberJson(plan.min)},
                       {"max", SceneEntries::NumberJson(plan.max)}});
            break;
        default:
            break;
    }
    return entry;
}

// Returns the path of the new piece, which callers use to select or link it. The result is empty
// for a cube, which has no entry of its own, and when the piece belongs under a Geometry that the
// scene lacks.
std::string LevelDocument::Add(const PiecePlan& plan) {
    const PieceInfo& info = PieceCatalogue::Of(plan.kind);
    if (plan.kind == PieceKind::Cube) {
        SetCubes({Cell::At(glm::vec2(plan.position))}, {});
        return {};
    }
    nlohmann::json& objects = scene_["objects"];
    nlohmann::json* list = info.underGeometry ? GeometryChildren() : &objects;
    if (!list)
        return {};
    std::string base(info.baseName);
    std::string name = UniqueName(*list, base);
    nlohmann::json entry = MakeEntry(plan, name);
    size_t at = list->size();
    // Ends one past the last Geometry or character entry: with Geometry at index 4 and one
    // character at 5, the new one goes to 6. The index counts in objects, so it fits list only
    // while characters are kept out of Geometry.
    if (plan.kind == PieceKind::Player) {
        // Characters stay together, after the geometry, in the order they were placed.
        for (size_t index = 0; index < objects.size(); ++index) {
            std::string entryName = SceneEntries::NameOf(objects[index], templates_);
            if (entryName == "Geometry" ||
                SceneEntries::TemplateOf(objects[index]) == info.templatePath)
                at = index + 1;
        }
    }
    list->insert(list->begin() + static_cast<long>(at), std::move(entry));
    Rescan();
    return info.underGeometry ? "Geometry/" + name : name;
}

// Takes the new position in world space. Whatever is derived from the old position has to follow
// it, which here means a platform's path and a region's landing point.
void LevelDocument::Move(std::string_view path, glm::vec3 position) {
    const Piece* piece = Find(path);
    SceneEntries::Place place = SceneEntries::Find(scene_, path, templates_);
    if (!piece || !place.list)
        return;
    nlohmann::json& entry = place.Entry();
    glm::vec3 offset = piece->inGeometry ? geometryOffset_ : glm::vec3(0.0f);
    // Worked out from the scanned position before it is replaced. A platform at x = 2 with path 2
    // to 5, moved to x = 4, has a delta of 2 and gets the path 4 to 7.
    glm::vec3 delta = position - piece->position;
    entry["position"] = SceneEntries::VectorJson(position - offset);
    if (piece->kind == PieceKind::Platform) {
        nlohmann::json& fields =
            SceneEntries::OwnComponent(entry, PieceCatalogue::PlatformComponent(piece->variant));
        fields["moveDirection"] = AxisName(piece->axis);
        fields["min"] = SceneEntries::NumberJson(piece->min + delta[piece->axis]);
        fields["max"] = SceneEntries::NumberJson(piece->max + delta[piece->axis]);
    }
    if (piece->kind == PieceKind::NoEntry)
        SetLanding(SceneEntries::OwnComponent(entry, "NoEntryBox"), glm::vec2(position),
                   piece->size);
    Rescan();
}

// A symbol button and its marker go together, whichever of the two is named; removing a marker
// takes away all buttons that point at it. The paths are gathered before the first erase, while
// pieces_ still describes the scene.
void LevelDocument::Remove(std::string_view path) {
    const Piece* piece = Find(path);
    if (!piece)
        return;
    std::vector<std::string> doomed = {piece->path};
    if (piece->kind == PieceKind::Symbol && !piece->link.empty())
        doomed.push_back(piece->link);
    if (piece->kind == PieceKind::Marker)
        for (const Piece& other : pieces_)
            if (other.kind == PieceKind::Symbol && other.link == piece->path)
                doomed.push_back(other.path);
    const bool wasPlayer = piece->kind == PieceKind::Player;
    for (const std::string& target : doomed) {
        // Looked up afresh for each path, because an earlier erase can have shifted the index of a
        // later target.
        SceneEntries::Place place = SceneEntries::Find(scene_, target, templates_);
        if (place.list)
            place.list->erase(place.list->begin() + static_cast<long>(place.index));
    }
    Rescan();
    // Comes after the Rescan, so that Relink chooses among the characters that are left.
    if (wasPlayer)
        Relink(doomed.front());
}

// Hands the switches and four-way buttons of a removed character to the first one remaining. If
// none is left, first stays empty and SetLink writes null.
void LevelDocument::Relink(std::string_view removedPlayer) {
    std::string first;
    for (const Piece& piece : pieces_)
        if (piece.kind == PieceKind::Player) {
            first = piece.path;
            break;
        }
    // The paths are collected first because SetLink ends in a Rescan, which must not happen while
    // pieces_ is being walked.
    std::vector<std::string> stale;
    for (const Piece& piece : pieces_)
        if ((piece.kind == PieceKind::Switch || piece.kind == PieceKind::Arrow4) &&
            piece.link == removedPlayer)
            stale.push_back(piece.path);
    for (const std::string& path : stale)
        SetLink(path, first);
}

void LevelDocument::SetFacing(std::string_view path, Facing facing) {
    const Piece* piece = Find(path);
    SceneEntries::Place place = SceneEntries::Find(scene_, path, templates_);
    if (!piece || !place.list || !PieceCatalogue::Of(piece->kind).directional)
        return;
    place.Entry()["rotation"] = SceneEntries::VectorJson(FacingRotation(facing));
    Rescan();
}

// Sets the axis and the two world coordinates along it between which the platform runs. The ends
// may come in either order.
void LevelDocument::SetPlatformPath(std::string_view path, int axis, float min, float max) {
    const Piece* piece = Find(path);
    SceneEntries::Place place = SceneEntries::Find(scene_, path, templates_);
    if (!piece || !place.list || piece->kind != PieceKind::Platform)
        return;
    // std::clamp below needs min to be no greater than max.
    if (min > max)
        std::swap(min, max);
    nlohmann::json& entry = place.Entry();
    nlohmann::json& fields =
        SceneEntries::OwnComponent(entry, PieceCatalogue::PlatformComponent(piece->variant));
    fields["moveDirection"] = AxisName(axis);
    fields["min"] = SceneEntries::NumberJson(min);
    fields["max"] = SceneEntries::NumberJson(max);
    // The platform starts where it stands; off its path it would jump at the first step.
    glm::vec3 position = piece->position;
    // With a path of 0 to 3, a platform standing at 5 is put at 3. The other axis keeps its value.
    position[axis] = std::clamp(position[axis], min, max);
    glm::vec3 offset = piece->inGeometry ? geometryOffset_ : glm::vec3(0.0f);
    entry["position"] = SceneEntries::VectorJson(position - offset);
    Rescan();
}

// Exchanges one platform component for another. The old fields are copied before the component is
// erased, and piece keeps the old variant until the Rescan, which is why it can still be used to
// find the component to erase.
void LevelDocument::SetPlatformVariant(std::string_view path, PlatformVariant variant) {
    const Piece* piece = Find(path);
    SceneEntries::Place place = SceneEntries::Find(scene_, path, templates_);
    if (!piece || !place.list || piece->kind != PieceKind::Platform || piece->variant == variant)
        return;
    nlohmann::json& entry = place.Entry();
    // Only what the editor sets crosses over; the new template brings the rest.
    nlohmann::json old =
        SceneEntries::OwnComponent(entry, PieceCatalogue::PlatformComponent(piece->variant));
    nlohmann::json& components = entry["components"];
    components.erase(std::remove_if(components.begin(), components.end(),
                                    [&](const nlohmann::json& component) {
                                        return component.value("type", std::string()) ==
                                               PieceCatalogue::PlatformComponent(piece->variant);
                                    }),
                     components.end());
    // An empty list is dropped so that the entry does not carry a components key with nothing in
    // it.
    if (components.empty())
        entry.erase("components");
    entry["template"] = std::string(PieceCatalogue::PlatformTemplate(variant));
    nlohmann::json& fields =
        SceneEntries::OwnComponent(entry, PieceCatalogue::PlatformComponent(variant));
    for (const char* key : {"moveDirection", "min", "max", "velocity", "stopTime"})
        if (old.contains(key))
            fields[key] = old[key];
    // These overwrite three of the copied keys with the scanned values, so the path survives even
    // where the old entry did not spell it out. Of the copied keys, velocity and stopTime are the
    // ones that pass through unchanged.
    fields["moveDirection"] = AxisName(piece->axis);
    fields["min"] = SceneEntries::NumberJson(piece->min);
    fields["max"] = SceneEntries::NumberJson(piece->max);
    Rescan();
}

// Moves and resizes a region in one step, keeping its depth. The landing point depends on both
// middle and size, so it is written again.
void LevelDocument::SetRegion(std::string_view path, glm::vec2 middle, glm::vec2 size) {
    const Piece* piece = Find(path);
    SceneEntries::Place place = SceneEntries::Find(scene_, path, templates_);
    if (!piece || !place.list || piece->kind != PieceKind::NoEntry)
        return;
    nlohmann::json& entry = place.Entry();
    glm::vec3 offset = piece->inGeometry ? geometryOffset_ : glm::vec3(0.0f);
    entry["position"] = SceneEntries::VectorJson(glm::vec3(middle, piece->position.z) - offset);
    entry["scale"] = SceneEntries::VectorJson(glm::vec3(size, 1.0f));
    SetLanding(SceneEntries::OwnComponent(entry, "NoEntryBox"), middle, size);
    Rescan();
}

// The kind of the piece decides which component and field receive the target. For a switch or
// four-way button an empty target clears the link to null. Kinds without a link return before the
// Rescan, since nothing was written.
void LevelDocument::SetLink(std::string_view path, std::string target) {
    const Piece* piece = Find(path);
    SceneEntries::Place place = SceneEntries::Find(scene_, path, templates_);
    if (!piece || !place.list)
        return;
    nlohmann::json& entry = place.Entry();
    switch (piece->kind) {
        case PieceKind::Symbol:
            SceneEntries::OwnComponent(entry, "ButtonObjectSymbol")["buttonSymbolTarget"] =
                SceneEntries::Reference(target, "ButtonSymbolTarget");
            break;
        case PieceKind::Switch:
            SceneEntries::OwnComponent(entry, "ButtonObjectSwitch")["player"] =
                target.empty() ? nlohmann::json()
                               : SceneEntries::Reference(target, "CharacterController");
            break;
        case PieceKind::Arrow4:
            SceneEntries::OwnComponent(entry, "ButtonArrow4")["player"] =
                target.empty() ? nlohmann::json() : SceneEntries::Reference(target);
            break;
        default:
            return;
    }
    Rescan();
}

// Writes the title into the first entry that has a ButtonCallback, changing its "Title" child or
// adding one. Without such an entry nothing happens, so EnsureFurniture has to run first on a new
// scene. There is no Rescan here; NewLevel does it after the call.
void LevelDocument::SetTitle(std::string_view title) {
    for (nlohmann::json& entry : scene_["objects"]) {
        if (!SceneEntries::HasComponent(entry, "ButtonCallback", templates_))
            continue;
        nlohmann::json& children = entry["children"];
        if (!children.is_array())
            children = nlohmann::json::array();
        for (nlohmann::json& child : children)
            if (SceneEntries::NameOf(child, templates_) == "Title") {
                SceneEntries::OwnComponent(child, "ScreenLabel")["text"] = std::string(title);
                return;
            }
        children.push_back(
            {{"name", "Title"},
             {"components",
              nlohmann::json::array({{{"type", "ScreenLabel"}, {"text", std::string(title)}}})}});
        return;
    }
}

// The box around the cubes, the footprints of the pieces and both ends of platform paths, or
// nothing for an empty level. The floor made in NewLevel alone spans (-11, -3) to (11, 0).
std::optional<std::pair<glm::vec2, glm::vec2>> LevelDocument::ContentBounds() const {
    bool any = false;
    glm::vec2 low(0.0f), high(0.0f);
    auto take = [&](glm::vec2 a, glm::vec2 b) {
        // The first box replaces the starting zeros; otherwise the origin would count as content
        // in a level that lies far from it.
        low = any ? glm::min(low, a) : a;
        high = any ? glm::max(high, b) : b;
        any = true;
    };
    for (const auto& [cell, block] : cubes_)
        take(cell.Corner(), cell.Corner() + glm::vec2(1.0f));
    for (const Piece& piece : pieces_) {
        take(piece.FootprintMin(), piece.FootprintMax());
        if (piece.kind == PieceKind::Platform) {
            glm::vec2 half = PieceCatalogue::Of(PieceKind::Platform).halfExtents;
            for (int end = 0; end < 2; ++end) {
                glm::vec2 at(piece.PathEnd(end));
                take(at - half, at + half);
            }
        }
    }
    if (!any)
        return std::nullopt;
    return std::make_pair(low, high);
}

// Fits the trigger planes and the camera's range to the content. Planes are only moved outwards or
// widened, so shrinking a level does not pull them back. Works from ContentBounds, and so from the
// last Rescan. The edit methods here do not call it; LevelEditor does when it commits.
void LevelDocument::UpdateFurniture() {
    std::optional<std::pair<glm::vec2, glm::vec2>> bounds = ContentBounds();
    if (!bounds)
        return;
    const auto [low, high] = *bounds;
    nlohmann::json& objects = scene_["objects"];
    // Content reaching down to y = -8 wants the plane below -9.5, so one at -6.5 moves to -10.
    // With a lowest point of -3 the limit is -4.5 and the plane stays.
    if (nlohmann::json* reset = TopEntryWith(objects, "ResetPlane", templates_)) {
        glm::vec3 position = SceneEntries::Vector(*reset, "position", templates_, glm::vec3(0.0f));
        if (low.y - kResetBelow < position.y) {
            position.y = std::floor(low.y - kResetBelow);
            (*reset)["position"] = SceneEntries::VectorJson(position);
        }
    }
    // Half the size of the view on the plane z = 0, for a camera looking straight at it. At
    // distance 20 with a field of view of 60 degrees, halfHeight is 20 * tan(30) = 11.5. The width
    // uses the reference phone's shape, not that of the running device.
    const float distance = std::fabs(camera_.position.z);
    const float referenceWide =
        HorizontalFOVFitter::CalcHorizontalFOV(camera_.fieldOfView, kReferenceAspect);
    const float halfWidth = distance * std::tan(glm::radians(referenceWide) * 0.5f);
    const float halfHeight = distance * std::tan(glm::radians(camera_.fieldOfView) * 0.5f);
    // If the content tops out at 7.3 and that is what decides, 7.3 + 2.5 = 9.8 is doubled to 19.6,
    // rounded up to 20 and halved to 10.
    if (nlohmann::json* sky = TopEntryWith(objects, "PlaneSky", templates_)) {
        glm::vec3 position = SceneEntries::Vector(*sky, "position", templates_, glm::vec3(0.0f));
        // Above the top of the reference view and well above anything that stands; in halves.
        float wanted =
            std::ceil(2.0f * std::max(camera_.position.y + halfHeight, high.y + 2.5f)) * 0.5f;
        if (wanted > position.y) {
            position.y = wanted;
            (*sky)["position"] = SceneEntries::VectorJson(position);
        }
    }
    for (nlohmann::json* plane : {TopEntryWith(objects, "ResetPlane", templates_),
                                  TopEntryWith(objects, "PlaneSky", templates_)}) {
        if (!plane)
            continue;
        glm::vec3 size =
            SceneEntries::ReadVector(SceneEntries::Field(*plane, "BoxCollider", "size", templates_))
                .value_or(glm::vec3(1.0f));
        glm::vec3 middle = SceneEntries::Vector(*plane, "position", templates_, glm::vec3(0.0f));
        // The plane stays centred, so the farther side decides. Centred on 0 with content from -11
        // to 30, it needs 2 * 30 + 40 = 100.
        float wanted = 2.0f * std::max(std::fabs(low.x - middle.x), std::fabs(high.x - middle.x)) +
                       kPlaneMargin;
        if (wanted > size.x) {
            size.x = std::ceil(wanted);
            SceneEntries::OwnComponent(*plane, "BoxCollider")["size"] =
                SceneEntries::VectorJson(size);
        }
    }
    if (!camera_.follows)
        return;
    float minX = camera_.minX, maxX = camera_.maxX;
    // The view's left edge lies halfWidth left of minX. With halfWidth 10 and minX 0, content at
    // -15 is past -11, so minX becomes -5 and the edge reaches -15. The right side mirrors this.
    if (low.x < minX - halfWidth - kFrameSlack)
        minX = std::floor(low.x + halfWidth);
    if (high.x > maxX + halfWidth + kFrameSlack)
        maxX = std::ceil(high.x - halfWidth);
    // The two steps above can only widen the range, so this catches one that was crossed to begin
    // with: 3 and 0 both become 2.
    if (minX > maxX)
        minX = maxX = std::round((minX + maxX) * 0.5f);
    // An unchanged range is not written, which keeps the camera's entry free of values it did not
    // need.
    if (minX == camera_.minX && maxX == camera_.maxX)
        return;
    for (nlohmann::json& entry : objects) {
        const nlohmann::json* tag = SceneEntries::Key(entry, "tag", templates_);
        if (!tag || !tag->is_string() || tag->get<std::string>() != "MainCamera")
            continue;
        nlohmann::json& follow = SceneEntries::OwnComponent(entry, "CameraMovementMultiplayer");
        follow["minX"] = SceneEntries::NumberJson(minX);
        follow["maxX"] = SceneEntries::NumberJson(maxX);
        break;
    }
    Rescan();
}

// Adds whichever required entries the scene lacks and leaves the present ones alone, so it can be
// run again without making doubles. On an empty scene the order becomes level manager, movement
// manager, camera, look, Geometry, reset plane, sky plane and UI. It does not Rescan.
void LevelDocument::EnsureFurniture() {
    nlohmann::json& objects = scene_["objects"];
    // The wanted index is capped at the list's size, as a scene with few entries may be shorter
    // than the position asked for.
    auto front = [&objects](nlohmann::json entry, size_t at) {
        objects.insert(objects.begin() + static_cast<long>(std::min(at, objects.size())),
                       std::move(entry));
    };
    if (!HasRole(objects, "LevelManager", templates_))
        front({{"name", kLevelManager},
               {"components", nlohmann::json::array(
                                  {{{"type", "LevelManager"}, {"scenesData", "data/scenes"}}})}},
              0);
    if (!HasRole(objects, "MovementManager", templates_))
        front({{"name", kMovementManager},
               {"components",
                nlohmann::json::array({{{"type", "MovementManager"},
                                        {"level", LevelReference()},
                                        {"crouchStateAsset", "data/states/crouch"},
                                        {"spherePrefab", "templates/spherePrefab"},
                                        {"sphereCrouchPrefab", "templates/sphereCrouchPrefab"}}})}},
              1);
    // The camera is known by its tag and Geometry by its name, while either of two components
    // counts as a look. Tags and components are looked up with the templates, so inherited ones
    // count too.
    bool camera = false, look = false, geometry = false;
    for (const nlohmann::json& entry : objects) {
        const nlohmann::json* tag = SceneEntries::Key(entry, "tag", templates_);
        camera = camera || (tag && tag->is_string() && tag->get<std::string>() == "MainCamera");
        look = look || SceneEntries::HasComponent(entry, "LevelLook", templates_) ||
               SceneEntries::HasComponent(entry, "SceneLighting", templates_);
        geometry = geometry || SceneEntries::NameOf(entry, templates_) == "Geometry";
    }
    if (!camera)
        front({{"template", "templates/camera"},
               {"name", "Main Camera"},
               {"position", SceneEntries::VectorJson({0.0f, 3.0f, -20.0f})},
               {"components", nlohmann::json::array({{{"type", "CameraMovementMultiplayer"},
                                                      {"level", LevelReference()},
                                                      {"yOffset", 3},
                                                      {"minX", 0},
                                                      {"maxX", 0},
                                                      {"yIsFixed", true}}})}},
              2);
    if (!look)
        front(
            {{"template", "templates/look"},
             {"name", "Look"},
             {"components", nlohmann::json::array({{{"type", "LevelLook"}, {"presetIndex", 0}}})}},
            3);
    if (!geometry)
        front({{"name", "Geometry"}, {"children", nlohmann::json::array()}}, 4);
    if (!HasRole(objects, "ResetPlane", templates_))
        objects.push_back(
            {{"name", "ResetPlane"},
             {"layer", "Trigger"},
             {"position", SceneEntries::VectorJson({0.0f, -6.5f, 0.0f})},
             {"components",
              nlohmann::json::array({{{"type", "BoxCollider"},
                                      {"isTrigger", true},
                                      {"size", SceneEntries::VectorJson({80.0f, 1.0f, 50.0f})}},
                                     {{"type", "ResetPlane"}, {"level", LevelReference()}}})}});
    if (!HasRole(objects, "PlaneSky", templates_))
        objects.push_back(
            {{"name", "PlaneSky"},
             {"layer", "Trigger"},
             {"position", SceneEntries::VectorJson({0.0f, 8.5f, 0.0f})},
             {"components",
              nlohmann::json::array({{{"type", "BoxCollider"},
                                      {"isTrigger", true},
                                      {"size", SceneEntries::VectorJson({80.0f, 1.0f, 10.0f})}},
                                     {{"type", "PlaneSky"}, {"level", LevelReference()}}})}});
    if (!HasRole(objects, "ButtonCallback", templates_))
        objects.push_back({{"template", "templates/ui/level_hud"}, {"name", "UI"}});
}

// Replaces the scene with a small playable level. The order matters: the title needs the UI entry,
// the cubes need Geometry, and the Rescan must come before SetCubes and Add, which work from the
// scanned lists.
void LevelDocument::NewLevel(std::string_view title) {
    scene_ = {{"objects", nlohmann::json::array()}};
    EnsureFurniture();
    SetTitle(title);
    Rescan();
    // 22 by 3 cells with the top at y = 0, the height at which the character and the gate are
    // placed.
    std::vector<Cell> floor;
    for (int x = -11; x < 11; ++x)
        for (int y = -3; y < 0; ++y)
            floor.push_back({x, y});
    SetCubes(floor, {});
    PiecePlan player;
    player.kind = PieceKind::Player;
    player.position = {-8.5f, 0.0f, 0.0f};
    Add(player);
    PiecePlan gate;
    gate.kind = PieceKind::Gate;
    gate.position = {8.5f, 0.0f, 0.0f};
    Add(gate);
    // One arrow on either side of the character at x = -8.5. Their y of -1.5 is the middle of the
    // floor's second row, and the negative depth sets them off from the floor's own plane.
    for (auto [x, facing] : {std::pair{-9.5f, Facing::Left}, std::pair{-7.5f, Facing::Right}}) {
        PiecePlan arrow;
        arrow.kind = PieceKind::Arrow;
        arrow.position = {x, -1.5f, -0.8f};
        arrow.facing = facing;
        Add(arrow);
    }
}

}  // namespace game
