/*
 * Drives a LevelEditor on a fresh level through taps, drags and long presses, then checks the
 * document, the selection, the message and the undo history. The edits that are checked for undo
 * follow one pattern: copy the document's scene as JSON, make a single edit, then pass the copy to
 * ExpectUndoRedo. The copy has to be taken right before the edit, because that helper undoes just
 * one step. The helper ends with a redo, so the edited level stays in place and later blocks of
 * the same test build on it.
 */
#include <gtest/gtest.h>

#include "game/editor/EditorFixtures.h"
#include "game/editor/LevelEditor.h"

namespace {

using game::Cell;
using game::LevelEditor;
using game::PieceKind;
using test::At;
using test::Drag;
using test::Tap;

LevelEditor NewEditor() {
    return LevelEditor(test::NewLevel());
}

int Count(const LevelEditor& editor, PieceKind kind) {
    return editor.Document().CountOf(kind);
}

// Every edit is one undo step, and undo then redo gives back exactly the edited level.
void ExpectUndoRedo(LevelEditor& editor, const nlohmann::json& before, const char* what) {
    // Held by value, so the copy stays as it was while Undo and Redo change the document. If the
    // edit changed nothing, the assert leaves the helper before Undo can take back some earlier
    // step.
    const nlohmann::json after = editor.Document().Scene();
    ASSERT_NE(after, before) << what << " changed nothing";
    editor.Undo();
    EXPECT_EQ(editor.Document().Scene(), before) << what;
    editor.Redo();
    EXPECT_EQ(editor.Document().Scene(), after) << what;
}

TEST(LevelEditorTest, CubesArePaintedByDragAndTakenAwayByASecondTap) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::Cube);
    nlohmann::json before = editor.Document().Scene();
    // Pointer positions are world units and a cell is named by its lower left corner, so (0.5,
    // 2.5) falls in cell (0, 2). The stroke crosses three cells to the right and then goes one up.
    Drag(editor, {{0.5f, 2.5f}, {1.5f, 2.5f}, {2.5f, 2.5f}, {2.5f, 3.5f}});
    for (Cell cell : {Cell{0, 2}, Cell{1, 2}, Cell{2, 2}, Cell{2, 3}})
        EXPECT_TRUE(editor.Document().HasCube(cell));
    // The 2 is the starting level plus one entry for the whole stroke; an entry for each of the
    // four painted cells would give 5.
    EXPECT_EQ(editor.History().Size(), 2u) << "one stroke, one step";
    ExpectUndoRedo(editor, before, "painting");

    before = editor.Document().Scene();
    Tap(editor, 1.5f, 2.5f);
    EXPECT_FALSE(editor.Document().HasCube({1, 2}));
    ExpectUndoRedo(editor, before, "a second tap");

    before = editor.Document().Scene();
    // These points lie in row -1, the top row of the new level's floor, so the first cell already
    // holds a cube. What the first cell holds decides whether the whole stroke paints or rubs out.
    Drag(editor, {{0.5f, -0.5f}, {1.5f, -0.5f}, {2.5f, -0.5f}});
    for (Cell cell : {Cell{0, -1}, Cell{1, -1}, Cell{2, -1}})
        EXPECT_FALSE(editor.Document().HasCube(cell)) << "a drag started on a cube rubs out";
    ExpectUndoRedo(editor, before, "rubbing out");
}

TEST(LevelEditorTest, PiecesArePlacedByATapAndTakenAwayByASecondTapOrALongPress) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::Box);
    nlohmann::json before = editor.Document().Scene();
    // An off-centre tap on purpose: (0.3, 0.7) lies in cell (0, 0), so the box must land on that
    // cell's centre, (0.5, 0.5).
    Tap(editor, 0.3f, 0.7f);
    ASSERT_EQ(Count(editor, PieceKind::Box), 1);
    EXPECT_EQ(editor.SelectedPiece()->position, glm::vec3(0.5f, 0.5f, 0.0f)) << "snapped";
    ExpectUndoRedo(editor, before, "placing a box");

    before = editor.Document().Scene();
    Tap(editor, 0.5f, 0.5f);
    EXPECT_EQ(Count(editor, PieceKind::Box), 0);
    ExpectUndoRedo(editor, before, "a second tap");

    editor.SetTool(std::nullopt);
    before = editor.Document().Scene();
    // The long press comes while the pointer is still down, at the same point, and no tool is
    // chosen. The character's feet are at (-8.5, 0), so y 1.0 hits its body.
    editor.PointerDown(At(-8.5f, 1.0f));
    editor.LongPress(At(-8.5f, 1.0f));
    EXPECT_EQ(Count(editor, PieceKind::Player), 0);
    ExpectUndoRedo(editor, before, "a long press");

    // With the cube tool over the gate the down is refused (the gate is in the way) and the
    // long press takes the gate away: what is said last is that, not the refusal.
    editor.SetTool(PieceKind::Cube);
    editor.PointerDown(At(8.5f, 0.5f));
    EXPECT_TRUE(editor.MessageIsProblem()) << editor.Message();
    editor.LongPress(At(8.5f, 0.5f));
    EXPECT_EQ(Count(editor, PieceKind::Gate), 0);
    EXPECT_FALSE(editor.MessageIsProblem()) << editor.Message();
    EXPECT_EQ(editor.Message(), "Took away Gate");
}

TEST(LevelEditorTest, ARefusedPlacementChangesNothingAndSaysWhy) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::Box);
    nlohmann::json before = editor.Document().Scene();
    // The point lies in cell (0, -1), a floor cube, so the reason given has to mention the cube.
    Tap(editor, 0.5f, -0.5f);
    EXPECT_EQ(editor.Document().Scene(), before);
    EXPECT_TRUE(editor.MessageIsProblem());
    EXPECT_NE(editor.Message().find("cube"), std::string::npos) << editor.Message();
    // A refused tap must leave no empty step in the history, or the user's next undo would seem to
    // do nothing.
    EXPECT_FALSE(editor.CanUndo());
}

TEST(LevelEditorTest, SelectionMovesAndDeletesPieces) {
    LevelEditor editor = NewEditor();
    editor.SetTool(std::nullopt);
    nlohmann::json before = editor.Document().Scene();
    // The gate stands at (8.5, 0); drag it two cells left, then onto the character (refused).
    Drag(editor, {{8.5f, 1.0f}, {7.5f, 1.0f}, {6.5f, 1.0f}});
    EXPECT_EQ(editor.Selected(), "Geometry/Gate");
    // The gate moves by the pointer's travel and does not jump to the pointer: it is gripped at y
    // 1.0 but stays at y 0, and 8.5 less two cells is 6.5.
    EXPECT_EQ(editor.SelectedPiece()->position, glm::vec3(6.5f, 0.0f, 0.0f));
    ExpectUndoRedo(editor, before, "moving");
    // A refused move leaves the piece selected at its last good position, which is why the
    // deletion below still finds the gate.
    Drag(editor, {{6.5f, 1.0f}, {-8.5f, 1.0f}});
    EXPECT_EQ(editor.SelectedPiece()->position, glm::vec3(6.5f, 0.0f, 0.0f));
    EXPECT_TRUE(editor.MessageIsProblem());

    before = editor.Document().Scene();
    editor.DeleteSelected();
    EXPECT_EQ(Count(editor, PieceKind::Gate), 0);
    ExpectUndoRedo(editor, before, "deleting");

    // With no tool, a press on an empty spot is answered with Pan, and once the pointer is up
    // nothing is selected.
    EXPECT_EQ(editor.PointerDown(At(0.5f, 5.5f)), LevelEditor::Answer::Pan);
    editor.PointerUp(At(0.5f, 5.5f));
    EXPECT_EQ(editor.Selected(), "");
}

TEST(LevelEditorTest, DirectionalControlsPointTheChosenWay) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::Dash);
    // The facing is set before the tap because the new piece takes it from the tool.
    // SetSelectedFacing further down turns a piece already placed, and that is an undo step of its
    // own.
    editor.SetToolFacing(game::Facing::Up);
    Tap(editor, 2.5f, -1.5f);
    ASSERT_NE(editor.SelectedPiece(), nullptr);
    EXPECT_EQ(editor.SelectedPiece()->facing, game::Facing::Up);
    nlohmann::json before = editor.Document().Scene();
    editor.SetSelectedFacing(game::Facing::Left);
    EXPECT_EQ(editor.SelectedPiece()->facing, game::Facing::Left);
    ExpectUndoRedo(editor, before, "turning a dash button");
}

TEST(LevelEditorTest, TheSymbolToolPlacesTheButtonAndItsMarker) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::Symbol);
    nlohmann::json before = editor.Document().Scene();
    // One drag places two pieces: the button where it starts and the marker where it ends. The
    // release at (5.5, 0.2) is snapped down to the floor's top, giving (5.5, 0).
    Drag(editor, {{2.5f, -1.5f}, {4.5f, 0.2f}, {5.5f, 0.2f}});
    ASSERT_EQ(Count(editor, PieceKind::Symbol), 1);
    ASSERT_EQ(Count(editor, PieceKind::Marker), 1);
    const game::Piece* symbol = nullptr;
    for (const game::Piece& piece : editor.Document().Pieces())
        if (piece.kind == PieceKind::Symbol)
            symbol = &piece;
    // The button's link is the path of its marker, so Find must lead from one to the other.
    const game::Piece* marker = editor.Document().Find(symbol->link);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->position, glm::vec3(5.5f, 0.0f, 0.0f));
    ExpectUndoRedo(editor, before, "a symbol and its marker");

    // A tap puts the marker on the floor above the button.
    Tap(editor, -3.5f, -1.5f);
    // The redo above left the first marker in the level, so the tap's own marker makes two.
    EXPECT_EQ(Count(editor, PieceKind::Marker), 2);
}

TEST(LevelEditorTest, APlatformsPathIsDraggedByItsEnds) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::Platform);
    Tap(editor, 0.5f, 3.5f);
    ASSERT_NE(editor.SelectedPiece(), nullptr);
    const std::string platform = editor.Selected();
    // A tap gives the platform a path at once: it starts at the tapped x, 0.5, and ends three
    // units further, at 3.5.
    EXPECT_FLOAT_EQ(editor.SelectedPiece()->max, 3.5f);
    editor.SetTool(std::nullopt);
    editor.Select(platform);
    nlohmann::json before = editor.Document().Scene();
    // Drag the far end up: the path turns vertical, from y 3.75 to 6.75.
    Drag(editor, {{3.5f, 3.75f}, {1.5f, 5.75f}, {0.5f, 6.75f}});
    const game::Piece* piece = editor.Document().Find(platform);
    // Axis 1 is y. The end is let go at (0.5, 6.75), straight above the platform at (0.5, 3.75),
    // so the path runs along y, and the platform itself stays at the lower end.
    EXPECT_EQ(piece->axis, 1);
    EXPECT_FLOAT_EQ(piece->min, 3.75f);
    EXPECT_FLOAT_EQ(piece->max, 6.75f);
    EXPECT_FLOAT_EQ(piece->position.y, 3.75f);
    ExpectUndoRedo(editor, before, "a path end");
}

TEST(LevelEditorTest, NoEntryRegionsAreSpannedByADrag) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::NoEntry);
    Drag(editor, {{0.5f, 0.5f}, {1.5f, 1.5f}, {2.5f, 2.5f}});
    ASSERT_NE(editor.SelectedPiece(), nullptr);
    // The cells under both ends of the drag count in full: cells 0 to 2 on each axis make 3 by 3
    // with its centre at 1.5, although the pointer itself travelled only 2 units each way.
    EXPECT_EQ(editor.SelectedPiece()->size, glm::vec2(3.0f, 3.0f));
    EXPECT_EQ(glm::vec2(editor.SelectedPiece()->position), glm::vec2(1.5f, 1.5f));
}

TEST(LevelEditorTest, UndoAfterAnEditDropsTheStepsUndone) {
    LevelEditor editor = NewEditor();
    editor.SetTool(PieceKind::Box);
    Tap(editor, 0.5f, 0.5f);
    Tap(editor, 2.5f, 0.5f);
    editor.Undo();
    EXPECT_TRUE(editor.CanRedo());
    // One box is left after the undo, so this one makes two. It also starts a new line of history,
    // so the undone box at 2.5 can no longer be redone.
    Tap(editor, 4.5f, 0.5f);
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_EQ(Count(editor, PieceKind::Box), 2);
    EXPECT_TRUE(editor.Dirty());
    editor.MarkSaved();
    EXPECT_FALSE(editor.Dirty());
    // Being dirty depends on where the history stands against the saved step: undo moves away from
    // it, and redo comes back to it and makes the level unchanged again.
    editor.Undo();
    EXPECT_TRUE(editor.Dirty());
    editor.Redo();
    EXPECT_FALSE(editor.Dirty());
}

}  // namespace
