/*
 * Turns pointer input into edits of a LevelDocument and groups them into undo steps. PointerDown
 * picks a gesture from the tool or from what lies under the pointer, PointerDrag changes the
 * document live, and PointerUp settles taps and calls Commit. Commit compares the scene with the
 * current history entry, so a whole drag becomes one step and a gesture without effect becomes
 * none. The gesture methods share gesture_, gesturePiece_, downCell_, lastCell_ and grab_. New and
 * moved pieces pass through Refusal before the document is touched.
 */
#include "game/editor/LevelEditor.h"

#include <algorithm>
#include <cmath>

#include "game/editor/PieceCatalogue.h"
#include "game/editor/Placement.h"

namespace game {
namespace {

// How near a platform's path end a pointer must go down to take hold of it, world units.
constexpr float kHandleReach = 0.8f;
// The shortest platform path, world units.
constexpr float kShortestPath = 1.0f;

// The upper edges are left out, so that a point on the border of two neighbouring footprints
// belongs to one of them.
bool Inside(glm::vec2 point, glm::vec2 low, glm::vec2 high) {
    return point.x >= low.x && point.x < high.x && point.y >= low.y && point.y < high.y;
}

}  // namespace

// The history starts with the opening scene, which gives Commit something to compare with and Undo
// a place to end.
LevelEditor::LevelEditor(LevelDocument document) : document_(std::move(document)) {
    history_.Reset(document_.Scene());
}

// Settles a gesture under way before the tool changes. Putting the tool away, with no value, keeps
// the selection.
void LevelEditor::SetTool(std::optional<PieceKind> tool) {
    CancelGesture();
    tool_ = tool;
    // A new piece in hand is about placing, not about what was picked before.
    if (tool)
        Select({});
    if (tool == PieceKind::Symbol)
        Say("Put the button down, then drag to where its marker stands");
    else if (tool == PieceKind::NoEntry)
        Say("Drag across the region the switch box must not land in");
    else if (tool == PieceKind::Platform)
        Say("Place the platform, then drag the ends of its path with the select tool");
    else
        Say({});
}

// An empty message clears the line, and is never marked as a problem.
void LevelEditor::Say(std::string message, bool problem) {
    message_ = std::move(message);
    messageIsProblem_ = problem && !message_.empty();
}

// Counts live changes within a drag as well as commits, undo and redo, so one gesture can raise it
// many times.
void LevelEditor::Changed() {
    ++revision_;
}

// The pointer has one position on the front plane and another on the play plane; the kind's layer
// tells which one is meant.
Cell LevelEditor::CellOf(PieceKind kind, const GridPoint& at) {
    bool front = PieceCatalogue::Of(kind).layer == PieceLayer::Front;
    return Cell::At(front ? at.front : at.play);
}

// With an anchor of (0.5, 0), a pointer in cell (3, 2) gives (3.5, 2) at the kind's own depth.
glm::vec3 LevelEditor::AnchorAt(PieceKind kind, const GridPoint& at) {
    const PieceInfo& info = PieceCatalogue::Of(kind);
    return glm::vec3(CellOf(kind, at).Corner() + info.anchor, info.depth);
}

// Within a layer the pieces are searched from last to first, so where footprints overlap the later
// one is found.
const Piece* LevelEditor::PieceAt(const GridPoint& at) const {
    // Controls stand in front and are what a finger meets first; then what stands on the play
    // plane, then regions and markers.
    for (PieceLayer layer : {PieceLayer::Front, PieceLayer::Play, PieceLayer::Region}) {
        glm::vec2 point = layer == PieceLayer::Front ? at.front : at.play;
        for (auto it = document_.Pieces().rbegin(); it != document_.Pieces().rend(); ++it)
            if (PieceCatalogue::Of(it->kind).layer == layer &&
                Inside(point, it->FootprintMin(), it->FootprintMax()))
                return &*it;
    }
    return nullptr;
}

// Only the selected platform offers its ends. End 1 is asked first and wins when a short path has
// both within reach.
std::optional<int> LevelEditor::PathEndAt(const GridPoint& at) const {
    const Piece* piece = SelectedPiece();
    if (!piece || piece->kind != PieceKind::Platform)
        return std::nullopt;
    for (int end : {1, 0})
        if (glm::distance(glm::vec2(piece->PathEnd(end)), at.play) < kHandleReach)
            return end;
    return std::nullopt;
}

std::string LevelEditor::SelectedHint(const Piece& piece) {
    const std::string name = Placement::NameOf(piece.path);
    const PieceInfo& info = PieceCatalogue::Of(piece.kind);
    if (piece.kind == PieceKind::Platform)
        return name +
               ": drag it to move it, its round ends to draw its path; Kind changes how "
               "it moves";
    if (info.directional)
        return name + ": drag it to move it; the arrows below turn it";
    if (piece.kind == PieceKind::Switch || piece.kind == PieceKind::Arrow4)
        return name + ": drag it to move it; Who picks the character it works for";
    return name + ": drag it to move it, or Delete";
}

// A path the document does not know clears the selection. That is why Select(selected_) is called
// after a reload: it drops a piece that is no longer there.
void LevelEditor::Select(std::string path) {
    selected_ = document_.Find(path) ? std::move(path) : std::string();
}

// Describes the plan as a piece and returns the reason it may not stand there, or an empty string.
// ignore is the path of the piece being changed, so that it is not weighed against its own old
// place; for a new piece it is empty.
std::string LevelEditor::Refusal(const LevelDocument::PiecePlan& plan,
                                 std::string_view ignore) const {
    Piece piece;
    piece.kind = plan.kind;
    piece.position = plan.position;
    piece.size = plan.size;
    piece.axis = plan.axis;
    piece.min = plan.min;
    piece.max = plan.max;
    return Placement::PieceProblem(document_, piece, ignore);
}

// On refusal the document, the selection and *path are left as they were, and the reason is shown.
// Arrows and dashes take the last chosen facing, whatever the plan says.
bool LevelEditor::TryPlace(LevelDocument::PiecePlan plan, std::string* path) {
    if (plan.kind == PieceKind::Arrow || plan.kind == PieceKind::Dash)
        plan.facing = toolFacing_;
    if (std::string problem = Refusal(plan, {}); !problem.empty()) {
        Say(problem, true);
        return false;
    }
    std::string added = document_.Add(plan);
    Changed();
    Select(added);
    Say({});
    if (path)
        *path = added;
    return true;
}

// Both cells are taken on the play plane. HoldPiece sets lastCell_ again on the piece's own plane,
// so it has to be called after this.
void LevelEditor::BeginGesture(Gesture gesture, const GridPoint& at) {
    gesture_ = gesture;
    moved_ = false;
    downCell_ = lastCell_ = Cell::At(at.play);
}

// A gesture still open is settled first, while its label and piece are known; those are cleared
// afterwards. Pan tells the caller that the pointer took hold of nothing.
LevelEditor::Answer LevelEditor::PointerDown(const GridPoint& at) {
    CancelGesture();
    gestureLabel_.clear();
    gesturePiece_.clear();
    if (!tool_) {
        DownWithSelect(at);
        return gesture_ == Gesture::Pan ? Answer::Pan : Answer::Edit;
    }
    DownWithTool(*tool_, at);
    return Answer::Edit;
}

void LevelEditor::DownWithSelect(const GridPoint& at) {
    // Path ends come before pieces, since an end can lie over another piece and would then be out
    // of reach.
    if (std::optional<int> end = PathEndAt(at)) {
        BeginGesture(Gesture::DragEnd, at);
        gesturePiece_ = selected_;
        draggedEnd_ = *end;
        gestureLabel_ = "Path of " + Placement::NameOf(selected_);
        return;
    }
    if (const Piece* piece = PieceAt(at)) {
        Select(piece->path);
        Say(SelectedHint(*piece));
        BeginGesture(Gesture::MovePiece, at);
        gestureLabel_ = "Move " + Placement::NameOf(piece->path);
        HoldPiece(*piece, at);
        return;
    }
    Select({});
    BeginGesture(Gesture::Pan, at);
}

// Decides what a press with a tool in hand means. On something of the tool's own kind it may
// become a removal, on another piece it is a move, and on free ground it places.
void LevelEditor::DownWithTool(PieceKind kind, const GridPoint& at) {
    const Cell cell = CellOf(kind, at);
    if (kind == PieceKind::Cube) {
        // Nothing is removed yet: lifting the pointer takes this one cube, while dragging on turns
        // the gesture into erasing.
        if (document_.HasCube(cell)) {
            BeginGesture(Gesture::PendingCubeRemoval, at);
            gestureLabel_ = "Remove cubes";
            return;
        }
        BeginGesture(Gesture::Paint, at);
        gestureLabel_ = "Cubes";
        PaintAt(cell);
        return;
    }
    if (const Piece* piece = PieceAt(at)) {
        // A piece of the tool's own kind is taken away by a second tap; any piece can be moved.
        bool sameKind = piece->kind == kind ||
                        (kind == PieceKind::RotateLeft && piece->kind == PieceKind::RotateRight) ||
                        (kind == PieceKind::Symbol && piece->kind == PieceKind::Marker);
        Select(piece->path);
        BeginGesture(sameKind ? Gesture::PendingPieceRemoval : Gesture::MovePiece, at);
        gestureLabel_ = "Move " + Placement::NameOf(piece->path);
        HoldPiece(*piece, at);
        return;
    }
    LevelDocument::PiecePlan plan;
    plan.kind = kind;
    plan.position = AnchorAt(kind, at);
    // LongPress tells a piece just placed from one that was already there by whether this label
    // starts with "Move", so the wording matters.
    gestureLabel_ = "Place " + std::string(PieceCatalogue::Of(kind).label);
    switch (kind) {
        case PieceKind::Gate:
            // A level has one gate: placing it again moves it.
            for (const Piece& piece : document_.Pieces())
                if (piece.kind == PieceKind::Gate) {
                    BeginGesture(Gesture::MovePiece, at);
                    Select(piece.path);
                    gestureLabel_ = "Move " + Placement::NameOf(piece.path);
                    // Held by its foot, so that it lands where the pointer went down.
                    gesturePiece_ = piece.path;
                    grab_ = glm::vec2(0.0f);
                    // A cell beyond the grid's limits, so that MoveTo does not take the first cell
                    // for one it has already handled.
                    lastCell_ = {Placement::kMaxX + 1, Placement::kMaxY + 1};
                    MoveTo(at);
                    return;
                }
            break;
        case PieceKind::RotateLeft:
            // The pair is already committed by then, so the gesture has nothing left to do and
            // lifting the pointer adds no second step.
            if (PlaceRotationPair(at))
                BeginGesture(Gesture::None, at);
            return;
        case PieceKind::NoEntry:
            // Starts as a single cell, which SpanRegion stretches while the pointer is dragged.
            plan.size = glm::vec2(1.0f);
            if (TryPlace(plan, &gesturePiece_))
                BeginGesture(Gesture::Region, at);
            return;
        case PieceKind::Platform:
            // A new platform runs three cells to the right of where it stands: placed at x = 2.5,
            // its path is 2.5 to 5.5.
            plan.axis = 0;
            plan.min = plan.position.x;
            plan.max = plan.position.x + 3.0f;
            break;
        case PieceKind::Symbol:
            if (TryPlace(plan, &gesturePiece_))
                BeginGesture(Gesture::Symbol, at);
            return;
        default:
            break;
    }
    // The new piece stays in hand, so it can be dragged on before the pointer lifts, and placing
    // and dragging become one undo step.
    if (TryPlace(plan, &gesturePiece_)) {
        BeginGesture(Gesture::MovePiece, at);
        HoldPiece(*document_.Find(gesturePiece_), at);
    }
}

// Keeps the distance between the pointer and the piece's position, so that the piece does not jump
// under the finger when it starts to move.
void LevelEditor::HoldPiece(const Piece& piece, const GridPoint& at) {
    gesturePiece_ = piece.path;
    bool front = PieceCatalogue::Of(piece.kind).layer == PieceLayer::Front;
    grab_ = (front ? at.front : at.play) - glm::vec2(piece.position);
    lastCell_ = CellOf(piece.kind, at);
}

// Places the left button at the pointer and the right one two cells further on. Both are checked
// before either is added, so a refusal cannot leave half a pair.
bool LevelEditor::PlaceRotationPair(const GridPoint& at) {
    LevelDocument::PiecePlan left;
    left.kind = PieceKind::RotateLeft;
    left.position = AnchorAt(PieceKind::RotateLeft, at);
    LevelDocument::PiecePlan right = left;
    right.kind = PieceKind::RotateRight;
    right.position.x += 2.0f;
    for (const LevelDocument::PiecePlan& plan : {left, right})
        if (std::string problem = Refusal(plan, {}); !problem.empty()) {
            Say(problem, true);
            return false;
        }
    document_.Add(left);
    Select(document_.Add(right));
    Changed();
    gestureLabel_ = "Place the turn buttons";
    Commit(gestureLabel_);
    return true;
}

// A refused cell shows its reason but does not end the stroke; later cells are still tried.
void LevelEditor::PaintAt(Cell cell) {
    if (document_.HasCube(cell))
        return;
    if (std::string problem = Placement::CubeProblem(document_, cell); !problem.empty()) {
        Say(problem, true);
        return;
    }
    document_.SetCubes({cell}, {});
    Changed();
}

void LevelEditor::EraseAt(Cell cell) {
    if (!document_.HasCube(cell))
        return;
    document_.SetCubes({}, {cell});
    Changed();
}

namespace {

// The cells a straight stroke from `from` to `to` passes through, `from` left out, so that a
// fast finger leaves no gaps.
std::vector<Cell> StrokeCells(Cell from, Cell to) {
    // The longer side sets the number of steps. From (0, 0) to (4, 2) there are four, giving (1,
    // 1), (2, 1), (3, 2) and (4, 2), as halves are rounded away from zero. Equal cells give no
    // steps, so there is no division by zero.
    std::vector<Cell> cells;
    int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int step = 1; step <= steps; ++step) {
        float t = static_cast<float>(step) / static_cast<float>(steps);
        Cell cell{static_cast<int>(std::lround(static_cast<float>(from.x) +
                                               t * static_cast<float>(to.x - from.x))),
                  static_cast<int>(std::lround(static_cast<float>(from.y) +
                                               t * static_cast<float>(to.y - from.y)))};
        if (cells.empty() || cells.back() != cell)
            cells.push_back(cell);
    }
    return cells;
}

}  // namespace

void LevelEditor::PointerDrag(const GridPoint& at) {
    const Cell cell = Cell::At(at.play);
    switch (gesture_) {
        case Gesture::Paint:
            for (Cell passed : StrokeCells(lastCell_, cell))
                PaintAt(passed);
            break;
        case Gesture::PendingCubeRemoval:
            // A pointer trembling within its first cell still counts as a tap.
            if (cell == downCell_)
                break;
            gesture_ = Gesture::Erase;
            // StrokeCells leaves out its starting cell, so the one pressed first is erased here.
            EraseAt(downCell_);
            for (Cell passed : StrokeCells(downCell_, cell))
                EraseAt(passed);
            break;
        case Gesture::Erase:
            for (Cell passed : StrokeCells(lastCell_, cell))
                EraseAt(passed);
            break;
        case Gesture::PendingPieceRemoval:
        case Gesture::MovePiece:
            MoveTo(at);
            break;
        case Gesture::DragEnd:
            DragEndTo(at);
            break;
        case Gesture::Region:
            SpanRegion(at);
            break;
        default:
            break;
    }
    if (cell != downCell_)
        moved_ = true;
    // MoveTo keeps lastCell_ for these two gestures, on the plane of the piece. Writing the play
    // plane's cell over it would spoil the comparison for pieces on the front layer.
    lastCell_ = gesture_ == Gesture::MovePiece || gesture_ == Gesture::PendingPieceRemoval
                    ? lastCell_
                    : cell;
}

// Moves the held piece in whole cells. When a place is refused the piece stays at the last allowed
// one, and that cell is not tried again until the pointer has entered another.
void LevelEditor::MoveTo(const GridPoint& at) {
    const Piece* piece = document_.Find(gesturePiece_);
    if (!piece)
        return;
    const Cell cell = CellOf(piece->kind, at);
    if (cell == lastCell_)
        return;
    // Entering another cell shows that the press was no tap, so lifting the pointer will no longer
    // remove the piece.
    if (gesture_ == Gesture::PendingPieceRemoval)
        gesture_ = Gesture::MovePiece;
    lastCell_ = cell;
    const PieceInfo& info = PieceCatalogue::Of(piece->kind);
    const bool front = info.layer == PieceLayer::Front;
    // Where the piece would stand, held where the pointer took it, snapped to the cell whose
    // anchor is nearest.
    const glm::vec2 wanted = (front ? at.front : at.play) - grab_;
    LevelDocument::PiecePlan plan;
    plan.kind = piece->kind;
    plan.size = piece->size;
    if (piece->kind == PieceKind::NoEntry) {
        // A region keeps its size; its corner snaps to the grid.
        glm::vec2 corner = glm::round(wanted - piece->size * 0.5f);
        plan.position = glm::vec3(corner + piece->size * 0.5f, piece->position.z);
    } else {
        // Adding a half turns taking the cell into rounding. With anchor (0.5, 0) and wanted (3.8,
        // 2.3), the sum is (3.8, 2.8), so cell (3, 2) and position (3.5, 2).
        Cell target = Cell::At(wanted - info.anchor + glm::vec2(0.5f));
        plan.position = glm::vec3(target.Corner() + info.anchor, info.depth);
    }
    plan.axis = piece->axis;
    // Shifts the path just as LevelDocument::Move will, so that Refusal judges the path that is
    // going to be written.
    float shift = plan.position[piece->axis] - piece->position[piece->axis];
    plan.min = piece->min + shift;
    plan.max = piece->max + shift;
    if (plan.position == piece->position)
        return;
    if (std::string problem = Refusal(plan, piece->path); !problem.empty()) {
        Say(problem, true);
        return;
    }
    document_.Move(piece->path, plan.position);
    Changed();
    Say({});
}

// Redraws the path from the end that stays to the cell under the pointer, along whichever axis the
// pointer is farther out; a tie goes to x. With the fixed end at (2.5, 1) and the snapped point at
// (3.5, 5), along is (1, 4): the path runs upwards from 1 to 5 at x = 2.5.
void LevelEditor::DragEndTo(const GridPoint& at) {
    const Piece* piece = document_.Find(gesturePiece_);
    if (!piece)
        return;
    const PieceInfo& info = PieceCatalogue::Of(PieceKind::Platform);
    const glm::vec3 fixed = piece->PathEnd(1 - draggedEnd_);
    const glm::vec3 moving = glm::vec3(Cell::At(at.play).Corner() + info.anchor, 0.0f);
    const glm::vec2 along = glm::vec2(moving - fixed);
    const int axis = std::fabs(along.x) >= std::fabs(along.y) ? 0 : 1;
    if (std::fabs(along[axis]) < kShortestPath) {
        Say("A platform's path needs at least one cell", true);
        return;
    }
    // The platform keeps to the end it stood nearer; the other axis is the fixed end's.
    const bool atDragged = glm::distance(piece->position, piece->PathEnd(draggedEnd_)) <
                           glm::distance(piece->position, fixed);
    glm::vec3 body = fixed;
    if (atDragged)
        body[axis] = moving[axis];
    const float min = std::min(fixed[axis], moving[axis]);
    const float max = std::max(fixed[axis], moving[axis]);
    if (axis == piece->axis && min == piece->min && max == piece->max)
        return;
    LevelDocument::PiecePlan plan;
    plan.kind = PieceKind::Platform;
    plan.position = body;
    plan.axis = axis;
    plan.min = min;
    plan.max = max;
    if (std::string problem = Refusal(plan, piece->path); !problem.empty()) {
        Say(problem, true);
        return;
    }
    // Copied because Move rescans the document, and the path is needed after that.
    std::string path = piece->path;
    // Move shifts the old path along with the platform, so SetPlatformPath has to come second to
    // put the new one in place. The body stands on one of the new ends, so the clamping there does
    // not move it.
    document_.Move(path, body);
    document_.SetPlatformPath(path, axis, min, max);
    // The dragged end is the one under the finger whichever way round the path now runs.
    draggedEnd_ = moving[axis] >= fixed[axis] ? 1 : 0;
    Changed();
    const int cells = static_cast<int>(std::lround(max - min));
    Say("Path of " + Placement::NameOf(path) + ": " + std::to_string(cells) +
        (cells == 1 ? " cell " : " cells ") + (axis == 0 ? "across" : "up and down"));
}

// Spans the region from the cell pressed first to the one under the pointer, both included, in any
// direction. Cells (2, 1) and (5, 3) give a size of 4 by 3 with its middle at (4, 2.5).
void LevelEditor::SpanRegion(const GridPoint& at) {
    const Piece* piece = document_.Find(gesturePiece_);
    if (!piece)
        return;
    const Cell cell = Cell::At(at.play);
    const Cell low{std::min(cell.x, downCell_.x), std::min(cell.y, downCell_.y)};
    const Cell high{std::max(cell.x, downCell_.x), std::max(cell.y, downCell_.y)};
    const glm::vec2 size(static_cast<float>(high.x - low.x + 1),
                         static_cast<float>(high.y - low.y + 1));
    const glm::vec2 middle = low.Corner() + size * 0.5f;
    if (size == piece->size && middle == glm::vec2(piece->position))
        return;
    LevelDocument::PiecePlan plan;
    plan.kind = PieceKind::NoEntry;
    plan.position = glm::vec3(middle, 0.0f);
    plan.size = size;
    if (std::string problem = Refusal(plan, piece->path); !problem.empty()) {
        Say(problem, true);
        return;
    }
    document_.SetRegion(piece->path, middle, size);
    Changed();
    Say({});
}

// Finishes placing a symbol button by giving it a marker. A drag offers the cell under the pointer
// alone; a tap offers the floors above, and the first that is not refused is taken.
void LevelEditor::PlaceMarker(const GridPoint& at, bool dragged) {
    LevelDocument::PiecePlan plan;
    plan.kind = PieceKind::Marker;
    const Piece* symbol = document_.Find(gesturePiece_);
    if (!symbol)
        return;
    std::vector<glm::vec3> candidates;
    if (dragged) {
        candidates.push_back(AnchorAt(PieceKind::Marker, at));
    } else {
        // After a tap, the first floor at or above the button's cell in its column.
        Cell cell = Cell::At(glm::vec2(symbol->position));
        // A floor is a free cell with a cube beneath it. For a button at y = -2 in a floor filling
        // rows -3 to -1, the first one found is y = 0.
        for (int y = cell.y; y < Placement::kMaxY; ++y)
            if (!document_.HasCube({cell.x, y}) && document_.HasCube({cell.x, y - 1}))
                candidates.push_back(
                    glm::vec3(Cell{cell.x, y}.Corner() + glm::vec2(0.5f, 0.0f), 0.0f));
    }
    for (const glm::vec3& position : candidates) {
        plan.position = position;
        if (!Refusal(plan, {}).empty())
            continue;
        std::string marker = document_.Add(plan);
        document_.SetLink(symbol->path, marker);
        Changed();
        Say({});
        return;
    }
    // A button without its marker does nothing: it goes again.
    document_.Remove(gesturePiece_);
    Select({});
    Changed();
    Say(dragged ? "The marker cannot stand there"
                : "Drag from the button to a floor for its marker",
        true);
}

// Settles the gestures that wait for the pointer to lift. The others have already changed the
// document during the drag, so committing is all that is left.
void LevelEditor::PointerUp(const GridPoint& at) {
    switch (gesture_) {
        case Gesture::PendingCubeRemoval:
            EraseAt(downCell_);
            gestureLabel_ = "Remove a cube";
            break;
        case Gesture::PendingPieceRemoval:
            document_.Remove(gesturePiece_);
            Select({});
            Changed();
            gestureLabel_ = "Remove " + Placement::NameOf(gesturePiece_);
            break;
        case Gesture::Symbol:
            PlaceMarker(at, Cell::At(at.play) != downCell_);
            break;
        default:
            break;
    }
    Commit(gestureLabel_);
}

void LevelEditor::LongPress(const GridPoint& at) {
    // A long press takes away whatever the gesture started on, undoing what the down did.
    Gesture was = gesture_;
    // Goes back to the last committed scene where the press itself added something; a move of an
    // older piece is not taken back. A cube painted by the press is gone again before RemoveAt
    // looks, so on empty ground a long press leaves nothing behind.
    if (was == Gesture::Paint || was == Gesture::Region || was == Gesture::Symbol ||
        (was == Gesture::MovePiece && !moved_ && !gestureLabel_.starts_with("Move"))) {
        (void)document_.Load(history_.Current(), "the level");
        Changed();
    }
    gesture_ = Gesture::None;
    RemoveAt(at);
}

// Pieces come before cubes, so a button in front of a wall goes first and the wall stays.
void LevelEditor::RemoveAt(const GridPoint& at) {
    if (const Piece* piece = PieceAt(at)) {
        std::string path = piece->path;
        document_.Remove(path);
        if (selected_ == path)
            Select({});
        Changed();
        Commit("Remove " + Placement::NameOf(path));
        Say("Took away " + Placement::NameOf(path));
        return;
    }
    Cell cell = Cell::At(at.play);
    if (document_.HasCube(cell)) {
        EraseAt(cell);
        Commit("Remove a cube");
        Say("Took away a cube");
        return;
    }
    // Nothing lies under the pointer, but the gesture may have changed the scene before the long
    // press. Such a change is kept as a step of its own.
    Commit({});
}

// Ends a gesture and keeps what it did as an undo step; the exception is a symbol button still
// waiting for its marker, which is removed. AbortGesture is the one that throws the changes away.
void LevelEditor::CancelGesture() {
    if (gesture_ == Gesture::None)
        return;
    if (gesture_ == Gesture::Symbol) {
        // The button never got its marker.
        document_.Remove(gesturePiece_);
        Changed();
    }
    Commit(gestureLabel_);
}

// Returns to the last committed scene without adding a step. The scene is reloaded only if the
// gesture had changed it.
void LevelEditor::AbortGesture() {
    if (gesture_ == Gesture::None)
        return;
    gesture_ = Gesture::None;
    if (document_.Scene() != history_.Current()) {
        (void)document_.Load(history_.Current(), "the level");
        Changed();
        Select(selected_);
    }
}

// Closes the gesture and records the scene if it differs from the current history entry.
void LevelEditor::Commit(std::string label) {
    gesture_ = Gesture::None;
    if (document_.Scene() == history_.Current())
        return;
    // Runs before the push, so the adjusted planes and camera range belong to the same step as the
    // edit and are undone with it.
    document_.UpdateFurniture();
    history_.Push(label.empty() ? "Edit" : std::move(label), document_.Scene());
    Changed();
    if (!document_.Find(selected_))
        selected_.clear();
}

void LevelEditor::Undo() {
    // A half-done gesture is committed first, so it becomes the step that is taken back.
    CancelGesture();
    if (!history_.CanUndo())
        return;
    // Read before the history moves, since afterwards the label would be that of a different step.
    std::string label = history_.UndoLabel();
    (void)document_.Load(history_.Undo(), "the level");
    Changed();
    Select(selected_);
    Say("Undone: " + label);
}

void LevelEditor::Redo() {
    CancelGesture();
    if (!history_.CanRedo())
        return;
    std::string label = history_.RedoLabel();
    (void)document_.Load(history_.Redo(), "the level");
    Changed();
    Select(selected_);
    Say("Redone: " + label);
}

void LevelEditor::DeleteSelected() {
    if (!SelectedPiece())
        return;
    // Copied because Select({}) clears selected_, while the label still needs the name.
    std::string path = selected_;
    document_.Remove(path);
    Select({});
    Changed();
    Commit("Remove " + Placement::NameOf(path));
}

void LevelEditor::SetSelectedFacing(Facing facing) {
    const Piece* piece = SelectedPiece();
    if (!piece || !PieceCatalogue::Of(piece->kind).directional)
        return;
    // Also becomes the facing for the next arrow or dash that is placed.
    toolFacing_ = facing;
    document_.SetFacing(piece->path, facing);
    Changed();
    Commit("Turn " + Placement::NameOf(piece->path));
}

void LevelEditor::CycleSelectedVariant() {
    const Piece* piece = SelectedPiece();
    if (!piece || piece->kind != PieceKind::Platform)
        return;
    // Goes round from Eased to Centred to Cart and back to Eased.
    PlatformVariant next = piece->variant == PlatformVariant::Eased     ? PlatformVariant::Centred
                           : piece->variant == PlatformVariant::Centred ? PlatformVariant::Cart
                                                                        : PlatformVariant::Eased;
    std::string path = piece->path;
    document_.SetPlatformVariant(path, next);
    Changed();
    Commit("Change " + Placement::NameOf(path));
}

// Passes the selected button on to the next character in the order of the document's pieces. After
// the last it starts again with the first, which also serves a link that matches no character.
// With a single character already linked nothing changes, and Commit adds no step.
void LevelEditor::CycleSelectedLink() {
    const Piece* piece = SelectedPiece();
    if (!piece || (piece->kind != PieceKind::Switch && piece->kind != PieceKind::Arrow4))
        return;
    std::vector<std::string> characters;
    for (const Piece& other : document_.Pieces())
        if (other.kind == PieceKind::Player)
            characters.push_back(other.path);
    if (characters.empty())
        return;
    auto at = std::find(characters.begin(), characters.end(), piece->link);
    std::string next =
        at == characters.end() || at + 1 == characters.end() ? characters.front() : *(at + 1);
    std::string path = piece->path;
    document_.SetLink(path, next);
    Changed();
    Say(Placement::NameOf(path) + " follows " + Placement::NameOf(next));
    Commit("Link " + Placement::NameOf(path));
}

}  // namespace game
