/*
 * Keeps one constant table with a row for every piece kind and answers lookups in it by kind, tool
 * id or template path. The lookups all read the table through All(), which builds it once, so the
 * references and pointers they hand out stay valid while the program runs. Platforms are the
 * special case: their three variants share one row, and two switches give each variant's template
 * and component. The rest converts between facings and the angles or words that stand for them.
 */
#include "game/editor/PieceCatalogue.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Negative z is the near side of the play plane, which lies at 0.
constexpr float kControlDepth = -0.8f;
// Anchors are offsets from a cell's bottom-left corner: for a corner at (3, 2), kMiddle puts the
// piece at (3.5, 2.5) and kFloor at (3.5, 2.0), on the cell's lower edge.
constexpr glm::vec2 kMiddle{0.5f, 0.5f};
constexpr glm::vec2 kFloor{0.5f, 0.0f};
constexpr glm::vec2 kNone{0.0f, 0.0f};

}  // namespace

// The reverse of FacingRotation. Only x is read, because the four facings share the same y and z
// angles.
std::optional<Facing> FacingOf(const glm::vec3& eulerDegrees) {
    // The x angle in (-180, 180].
    float x = std::fmod(eulerDegrees.x, 360.0f);
    // fmod keeps the sign and leaves x between -360 and 360, so a single correction is enough: 270
    // becomes -90 (Down) and -270 becomes 90 (Up).
    if (x <= -180.0f)
        x += 360.0f;
    if (x > 180.0f)
        x -= 360.0f;
    // Angles less than one degree off a quarter turn still count: 89.5 is Up, while 45 is no
    // facing.
    constexpr float kTolerance = 1.0f;
    if (std::fabs(x) < kTolerance)
        return Facing::Left;
    // The half turn is compared by size, since angles just past it wrap to the negative end: 180.5
    // becomes -179.5 and must still be Right.
    if (std::fabs(std::fabs(x) - 180.0f) < kTolerance)
        return Facing::Right;
    if (std::fabs(x - 90.0f) < kTolerance)
        return Facing::Up;
    if (std::fabs(x + 90.0f) < kTolerance)
        return Facing::Down;
    // An infinite or NaN angle also ends here, as comparisons with NaN are false.
    return std::nullopt;
}

std::string_view FacingName(Facing facing) {
    switch (facing) {
        case Facing::Left:
            return "Left";
        case Facing::Right:
            return "Right";
        case Facing::Up:
            return "Up";
        case Facing::Down:
            return "Down";
    }
    return "Left";
}

// The table is built on the first call, and later calls return the same vector. Rows are filled by
// position, so their values must follow the field order of PieceInfo, and moving a row changes the
// palette order.
const std::vector<PieceInfo>& PieceCatalogue::All() {
    // Footprints are centred on position plus offset. A player at (3.5, 2.0) stands on its
    // position and covers x 3.1 to 3.9 and y 2.0 to 3.9. A platform's anchor height of 0.75 with
    // half height 0.25 puts its top level with the top of the cell, and its half width of 1.5
    // spans three cells.
    static const std::vector<PieceInfo> table = {
        {PieceKind::Cube,
         "cube",
         "Cube",
         "■",
         "",
         "Cubes",
         PieceLayer::Play,
         true,
         kMiddle,
         0.0f,
         {0.5f, 0.5f},
         kNone,
         false,
         false},
        {PieceKind::Box,
         "box",
         "Box",
         "▣",
         "templates/box",
         "Box",
         PieceLayer::Play,
         true,
         kMiddle,
         0.0f,
         {0.5f, 0.5f},
         kNone,
         false,
         false},
        {PieceKind::Player,
         "player",
         "Player",
         "☺",
         "templates/player",
         "Player",
         PieceLayer::Play,
         false,
         kFloor,
         0.0f,
         {0.4f, 0.95f},
         {0.0f, 0.95f},
         false,
         false},
        {PieceKind::Gate,
         "gate",
         "Gate",
         "∩",
         "templates/gate",
         "Gate",
         PieceLayer::Play,
         true,
         kFloor,
         0.0f,
         {0.95f, 1.25f},
         {0.0f, 1.25f},
         false,
         false},
        {PieceKind::Arrow,
         "arrow",
         "Arrow",
         "➜",
         "templates/controls/arrow",
         "Arrow",
         PieceLayer::Front,
         true,
         kMiddle,
         kControlDepth,
         {0.6f, 0.6f},
         kNone,
         true,
         true},
        {PieceKind::Dash,
         "dash",
         "Dash",
         "⇛",
         "templates/controls/dash",
         "Dash",
         PieceLayer::Front,
         true,
         kMiddle,
         kControlDepth,
         {0.6f, 0.6f},
         kNone,
         true,
         true},
        {PieceKind::Symbol,
         "symbol",
         "Symbol",
         "◎",
         "templates/controls/symbol",
         "Symbol",
         PieceLayer::Front,
         true,
         kMiddle,
         kControlDepth,
         {0.6f, 0.6f},
         kNone,
         false,
         true},
        {PieceKind::Marker,
         "marker",
         "Marker",
         "⊙",
         "templates/controls/symbol_target",
         "Marker",
         PieceLayer::Region,
         true,
         kFloor,
         0.0f,
         {0.45f, 0.45f},
         {0.0f, 0.5f},
         false,
         false},
        {PieceKind::Switch,
         "switch",
         "Switch",
         "⇄",
         "templates/controls/switch",
         "Switch",
         PieceLayer::Play,
         true,
         kMiddle,
         0.0f,
         {0.5f, 0.5f},
         kNone,
         false,
         false},
        {PieceKind::RotateLeft,
         "rotate",
         "Turn",
         "↺",
         "templates/controls/rotate_left",
         "RotateLeft",
         PieceLayer::Front,
         false,
         kMiddle,
         kControlDepth,
         {0.6f, 0.6f},
         kNone,
         false,
         true},
        {PieceKind::RotateRight,
         "rotate-right",
         "Turn",
         "↻",
         "templates/controls/rotate_right",
         "RotateRight",
         PieceLayer::Front,
         false,
         kMiddle,
         kControlDepth,
         {0.6f, 0.6f},
         kNone,
         false,
         true},
        {PieceKind::NoEntry,
         "no-entry",
         "No entry",
         "⊘",
         "templates/mechanisms/no_entry_box",
         "NoEntry",
         PieceLayer::Region,
         true,
         kMiddle,
         0.0f,
         {0.5f, 0.5f},
         kNone,
         false,
         false},
        {PieceKind::Platform,
         "platform",
         "Platform",
         "▬",
         "templates/mechanisms/platform",
         "Platform",
         PieceLayer::Play,
         true,
         {0.5f, 0.75f},
         0.0f,
         {1.5f, 0.25f},
         kNone,
         false,
         false},
        {PieceKind::Arrow4,
         "arrow4",
         "4-way",
         "✥",
         "templates/controls/arrow4",
         "Arrow4",
         PieceLayer::Front,
         true,
         kMiddle,
         kControlDepth,
         {0.8f, 0.8f},
         kNone,
         false,
         true},
        {PieceKind::WalkLight,
         "walk-light",
         "Hold box",
         "◉",
         "templates/controls/walk_light_box",
         "WalkLightBox",
         PieceLayer::Front,
         true,
         kMiddle,
         kControlDepth,
         {0.6f, 0.6f},
         kNone,
         false,
         true},
    };
    return table;
}

const PieceInfo& PieceCatalogue::Of(PieceKind kind) {
    const std::vector<PieceInfo>& table = All();
    // The search result is dereferenced directly, so a new PieceKind needs its row in the table
    // before anything asks for it.
    return *std::find_if(table.begin(), table.end(),
                         [kind](const PieceInfo& info) { return info.kind == kind; });
}

// The id must match exactly, including case; the pointer is into the shared table and is not the
// caller's to free.
const PieceInfo* PieceCatalogue::FindId(std::string_view id) {
    for (const PieceInfo& info : All())
        if (info.id == id)
            return &info;
    return nullptr;
}

const PieceInfo* PieceCatalogue::FindTemplate(std::string_view templatePath) {
    // An entry without a template is never identified here, so level cubes have to be recognised
    // some other way.
    if (templatePath.empty())
        return nullptr;
    // The platform row names only the eased template, so the centred and cart ones would be missed
    // by the table search below.
    for (PlatformVariant variant :
         {PlatformVariant::Eased, PlatformVariant::Centred, PlatformVariant::Cart})
        if (PlatformTemplate(variant) == templatePath)
            return &Of(PieceKind::Platform);
    for (const PieceInfo& info : All())
        if (info.templatePath == templatePath)
            return &info;
    return nullptr;
}

// The eased path must stay the same as the one in the platform row, which is written out
// separately.
std::string_view PieceCatalogue::PlatformTemplate(PlatformVariant variant) {
    switch (variant) {
        case PlatformVariant::Eased:
            return "templates/mechanisms/platform";
        case PlatformVariant::Centred:
            return "templates/mechanisms/platform_centred";
        case PlatformVariant::Cart:
            return "templates/mechanisms/platform_cart";
    }
    return "templates/mechanisms/platform";
}

// Parallel to PlatformTemplate: a new variant needs a case in both, and a place in the list
// FindTemplate walks.
std::string_view PieceCatalogue::PlatformComponent(PlatformVariant variant) {
    switch (variant) {
        case PlatformVariant::Eased:
            return "MovingPlatform";
        case PlatformVariant::Centred:
            return "MovingPlatform2";
        case PlatformVariant::Cart:
            return "MovingPlatform_rb";
    }
    return "MovingPlatform";
}

}  // namespace game
