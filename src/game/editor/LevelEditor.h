#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/editor/Cell.h"
#include "game/editor/EditHistory.h"
#include "game/editor/LevelDocument.h"

namespace game {

// Where a pointer is on the level: the point it covers on the play plane (z = 0) and on the
// plane of the controls in front of it, world units. The view works both out from the screen.
struct GridPoint {
    glm::vec2 play{0.0f};
    glm::vec2 front{0.0f};
};

// The level editor's working part, without a screen: the tool in hand, the selection, the
// gestures of one pointer on the level and what they do to the document, and undo and redo.
//
// With a piece's tool, a tap on an empty place puts the piece there and a tap on a piece of that
// kind takes it away again; a drag moves what was just placed or touched. The cube tool paints
// cubes while the pointer moves and, started on a cube, rubs them out. A long press takes away
// whatever is under the pointer, with any tool. The select tool picks a piece up and moves it,
// drags a platform's path by its ends, and otherwise leaves the gesture to the view (it pans).
// The symbol tool places the button where the pointer goes down and its marker where it comes
// up (on the floor under the button after a tap); the rotation tool places both buttons; the
// no-entry tool spans a region from where the pointer goes down to where it is.
//
// Every placement is checked first (Placement); a refused one changes nothing and says why in
// Message(). Each gesture is one step of the history, whatever it did.
class LevelEditor {
public:
    // What a pointer down asked of the view.
    enum class Answer { Edit, Pan };

    explicit LevelEditor(LevelDocument document);

    LevelDocument& Document() { return document_; }
    const LevelDocument& Document() const { return document_; }
    // Counts every change of the document (edits, undo, redo), so a view knows when to rebuild.
    uint64_t Revision() const { return revision_; }

    // The tool in hand: a piece kind to place, or none for the select tool.
    std::optional<PieceKind> Tool() const { return tool_; }
    void SetTool(std::optional<PieceKind> tool);
    // Which way new arrows and dash buttons point.
    Facing ToolFacing() const { return toolFacing_; }
    void SetToolFacing(Facing facing) { toolFacing_ = facing; }

    // One pointer's gesture. LongPress comes in place of the up when the pointer was held still.
    Answer PointerDown(const GridPoint& at);
    void PointerDrag(const GridPoint& at);
    void PointerUp(const GridPoint& at);
    void LongPress(const GridPoint& at);
    // Ends a gesture that will never see its up (the screen went away), keeping what it did.
    void CancelGesture();
    // Ends a gesture and takes back everything it did (a second finger came down to pan).
    void AbortGesture();
    bool InGesture() const { return gesture_ != Gesture::None; }

    // The selected piece's path, or empty.
    const std::string& Selected() const { return selected_; }
    const Piece* SelectedPiece() const { return document_.Find(selected_); }
    void Select(std::string path);
    // What a selected piece can have done to it; each is one step of the history.
    void DeleteSelected();
    void SetSelectedFacing(Facing facing);
    void CycleSelectedVariant();
    void CycleSelectedLink();

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    void Undo();
    void Redo();
    EditHistory& History() { return history_; }
    const EditHistory& History() const { return history_; }
    // Whether the document differs from the one last saved (or loaded).
    bool Dirty() const { return !history_.AtSaved(); }
    void MarkSaved() { history_.MarkSaved(); }

    // The last thing the editor had to say: why something was refused, or what to do next.
    const std::string& Message() const { return message_; }
    bool MessageIsProblem() const { return messageIsProblem_; }
    void Say(std::string message, bool problem = false);

    // The piece under a point, controls in front first; null over empty space.
    const Piece* PieceAt(const GridPoint& at) const;
    // The end (0 or 1) of the selected platform's path under a point, if any.
    std::optional<int> PathEndAt(const GridPoint& at) const;
    // Where a piece of `kind` placed at this point would stand (its anchor in the cell).
    static glm::vec3 AnchorAt(PieceKind kind, const GridPoint& at);

private:
    enum class Gesture {
        None,
        Paint,
        Erase,
        PendingCubeRemoval,
        MovePiece,
        PendingPieceRemoval,
        DragEnd,
        Region,
        Symbol,
        Pan
    };

    void BeginGesture(Gesture gesture, const GridPoint& at);
    void Commit(std::string label);
    void Changed();
    void DownWithTool(PieceKind kind, const GridPoint& at);
    void DownWithSelect(const GridPoint& at);
    void PaintAt(Cell cell);
    void EraseAt(Cell cell);
    void MoveTo(const GridPoint& at);
    void DragEndTo(const GridPoint& at);
    void SpanRegion(const GridPoint& at);
    bool TryPlace(LevelDocument::PiecePlan plan, std::string* path = nullptr);
    bool PlaceRotationPair(const GridPoint& at);
    void PlaceMarker(const GridPoint& at, bool dragged);
    void RemoveAt(const GridPoint& at);
    std::string Refusal(const LevelDocument::PiecePlan& plan, std::string_view ignore) const;
    static Cell CellOf(PieceKind kind, const GridPoint& at);
    // What the author can do with a piece just picked up.
    static std::string SelectedHint(const Piece& piece);
    // Starts moving `piece`, held at `at`.
    void HoldPiece(const Piece& piece, const GridPoint& at);

    LevelDocument document_;
    EditHistory history_;
    uint64_t revision_ = 0;
    std::optional<PieceKind> tool_ = PieceKind::Cube;
    Facing toolFacing_ = Facing::Right;
    std::string selected_;
    std::string message_;
    bool messageIsProblem_ = false;

    Gesture gesture_ = Gesture::None;
    Cell downCell_;
    Cell lastCell_;
    bool moved_ = false;
    std::string gesturePiece_;
    std::string gestureLabel_;
    int draggedEnd_ = 1;
    // Where the pointer held the piece it moves, from the piece's position.
    glm::vec2 grab_{0.0f};
};

}  // namespace game
