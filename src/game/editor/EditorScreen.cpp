/*
 * Builds the editor's buttons, message and dialogs, and keeps them in step with the session and
 * its level editor. Start creates the objects once; after that Update calls Refresh, which lays
 * everything out again and asks each button's stored tests whether it is shown, lit or usable.
 * Clicks change the editor or session and do not repaint anything themselves, as the next Refresh
 * picks up the result. Dialogs are separate objects, held one at a time through dialog_.
 */
#include "game/editor/EditorScreen.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "engine/input/ScreenButtonInput.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/ScreenLayout.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/editor/EditorView.h"
#include "game/editor/PieceCatalogue.h"
#include "game/editor/Placement.h"
#include "game/editor/ScreenUi.h"

namespace game {
namespace {

// The first pair colours buttons, unlit and lit; the second pair colours the message, ordinary and
// problem.
const glm::vec4 kPlain{0.98f, 0.97f, 0.94f, 0.94f};
const glm::vec4 kLit{1.0f, 0.8f, 0.35f, 0.98f};
const glm::vec4 kMessage{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kProblem{1.0f, 0.62f, 0.55f, 1.0f};

// Gives null both when there is no session and when the session has no level, so callers need a
// single check. It is looked up on each use rather than stored, so a button's function does not
// hold on to an old editor.
LevelEditor* Editor() {
    EditorSession* session = EditorSession::Find();
    return session && session->HasLevel() ? &session->Editor() : nullptr;
}

}  // namespace

engine::Object& EditorScreen::MakeButton(engine::Object& parent, const std::string& name,
                                         const std::string& text, engine::Anchor anchor,
                                         glm::vec2 offset, std::function<void()> click,
                                         int sortOrder, glm::vec2 size) {
    return ScreenUi::Button(*this, parent, name, text, anchor, offset, size, std::move(click),
                            sortOrder);
}

void EditorScreen::Start() {
    engine::World& world = GetObject().GetWorld();
    engine::Object& root = world.CreateObject("EditorUI");
    // Set before anything else is built, because OpenDialog hangs its dialog on this root and may
    // run further down in this same method.
    root_ = &root;
    BuildPalette(root);
    BuildActions(root);
    BuildContext(root);
    engine::Object& message = world.CreateObject("Message", &root.GetTransform());
    auto& label = message.AddComponent<engine::ScreenLabel>();
    label.anchor = engine::Anchor::Top;
    label.offset = {0.0f, 34.0f};
    label.fontSize = 40.0f;
    message_ = &label;
    // The action outlives this call, so it holds a Ref and tests it before use instead of
    // capturing a bare pointer. OnDestroy then replaces the action with an empty one.
    engine::Screen::SetBackAction([screen = engine::Ref<EditorScreen>(this)] {
        if (screen)
            screen->Back();
    });
    EditorSession* session = EditorSession::Find();
    // A run waiting to be accepted is offered as soon as the screen opens. The time is shown with
    // one decimal, so 12.34 reads as 12.3.
    if (session && session->HasOffer()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", session->OfferSeconds());
        OpenDialog(std::string("You reached the gate in ") + seconds +
                       " s. Keep this run as the level's solution?",
                   {{"keep", [] { EditorSession::Find()->KeepOffer(); }},
                    {"drop", [] { EditorSession::Find()->DropOffer(); }}});
    }
    // Takes the present check state as already seen. Update reacts to changes from it, so a check
    // that had failed before the screen opened does not bring up the findings.
    if (session)
        shownCheck_ = session->Check();
    Refresh();
}

void EditorScreen::Layout() {
    const engine::ScreenLayout layout = engine::ScreenLayout::Current();
    // The lower bound keeps the divisions below finite if the layout reports a scale of zero.
    const float scale = std::max(layout.Scale(), 1e-3f);
    // What a thumb needs, in reference pixels of this screen.
    const float least = layout.MinimumTouchPixels() / scale;
    // Buttons grow past their usual size when the touch minimum, converted to this screen's units,
    // is larger. The spacing is derived from the grown size, so neighbours keep their gap of 8.
    const float height = std::max(kButtonSize, least);
    const float width = std::max(kToolWidth, least);
    const float step = height + 8.0f;
    const float screenWidth = static_cast<float>(layout.ScreenSize().x) / scale;
    const float screenHeight = static_cast<float>(layout.ScreenSize().y) / scale;
    const int tools = static_cast<int>(palette_.size());
    rowStep_ = step;
    if (screenHeight > screenWidth) {
        // Upright: the level takes the whole width, so the palette goes in rows along the
        // bottom, the actions in a row along the top and the editor's word under them.
        const int across = std::max(1, static_cast<int>((screenWidth - kMargin) / (width + 8.0f)));
        // Rounds up so that a part-filled row still gets its space. With 10 tools and 4 across
        // there are 3 rows, and tool 9 goes to column 1 of the last row, one step up from the
        // bottom margin.
        const int rows = (tools + across - 1) / across;
        for (int index = 0; index < tools; ++index)
            if (palette_[static_cast<size_t>(index)])
                palette_[static_cast<size_t>(index)]->offset = {
                    kMargin + (width + 8.0f) * static_cast<float>(index % across),
                    screenHeight - kMargin - step * static_cast<float>(rows - index / across)};
        // Offsets count from the right-hand anchor, so the index is reversed: of five actions the
        // first gets four steps and the last none, which keeps the list's order from left to
        // right.
        for (size_t index = 0; index < actions_.size(); ++index)
            if (actions_[index])
                actions_[index]->offset = {
                    kMargin + step * static_cast<float>(actions_.size() - 1 - index), kMargin};
        // In this arrangement nothing stands beside the level, so side widths left over from a
        // sideways layout have to be cleared.
        if (auto* view = GetObject().GetComponent<EditorView>())
            view->SetCoveredSides(0.0f, 0.0f);
        if (message_) {
            message_->maxWidth = screenWidth - 2.0f * kMargin;
            message_->offset = {0.0f, kMargin + step + 12.0f};
        }
        // Lifts the context buttons above the palette rows, which share the bottom edge with them
        // here.
        contextLift_ = step * static_cast<float>(rows) + 8.0f;
        return;
    }
    const int rows = std::max(1, static_cast<int>((screenHeight - kMargin) / step));
    // Filled a row at a time, in pairs as on the reference phone, or wider when the rows run out.
    const int across = std::max(2, (tools + rows - 1) / rows);
    for (int index = 0; index < tools; ++index) {
        if (!palette_[static_cast<size_t>(index)])
            continue;
        palette_[static_cast<size_t>(index)]->offset = {
            kMargin + (width + 8.0f) * static_cast<float>(index % across),
            kMargin + step * static_cast<float>(index / across)};
    }
    for (size_t index = 0; index < actions_.size(); ++index)
        if (actions_[index])
            actions_[index]->offset = {kMargin, kMargin + step * static_cast<float>(index)};
    // The widths taken up on each side, gaps included. The view and the message both depend on
    // them, so they follow the column count chosen above.
    const float left = kMargin + static_cast<float>(across) * (width + 8.0f);
    const float right = kMargin + std::max(kButtonSize, least) + 8.0f;
    if (auto* view = GetObject().GetComponent<EditorView>())
        view->SetCoveredSides(left, right);
    // The editor's word sits between the palette and the actions, wrapped to the room there,
    // with its middle in the middle of that room.
    if (message_) {
        message_->maxWidth = std::max(240.0f, screenWidth - left - right - 2.0f * kMargin);
        // The offset is from the middle of the screen, and the free room's middle lies half the
        // difference of the sides away from it: 300 on the left and 120 on the right shift the
        // message by 90.
        message_->offset = {(left - right) * 0.5f, 34.0f};
    }
    contextLift_ = 0.0f;
}

void EditorScreen::OnDestroy() {
    engine::Screen::SetBackAction({});
}

void EditorScreen::BuildPalette(engine::Object& root) {
    engine::Object& palette = GetObject().GetWorld().CreateObject("Palette", &root.GetTransform());
    struct Tool {
        std::string id;
        std::string text;
        std::optional<PieceKind> kind;
    };
    // The select tool is the entry without a kind; clicking it passes an empty optional to
    // SetTool.
    std::vector<Tool> tools = {{"select", "☚\nSelect", std::nullopt}};
    for (const PieceInfo& info : PieceCatalogue::All())
        if (info.kind != PieceKind::Marker && info.kind != PieceKind::RotateRight)
            tools.push_back({std::string(info.id),
                             std::string(info.symbol) + "\n" + std::string(info.label), info.kind});
    for (size_t index = 0; index < tools.size(); ++index) {
        const Tool& tool = tools[index];
        // A first position in two columns; Layout overwrites it on the first Refresh, at the end
        // of Start.
        glm::vec2 offset(kMargin + (kToolWidth + 8.0f) * static_cast<float>(index % 2),
                         kMargin + kButtonStep * static_cast<float>(index / 2));
        std::optional<PieceKind> kind = tool.kind;
        engine::Object& button =
            MakeButton(palette, tool.id, tool.text, engine::Anchor::TopLeft, offset,
                       [kind] {
                           if (LevelEditor* editor = Editor())
                               editor->SetTool(kind);
                       },
                       0, {kToolWidth, kButtonSize});
        button.GetComponent<engine::ScreenButton>()->fontSize = kToolFont;
        // Order matters: Layout turns the index in this list into a row and a column.
        palette_.emplace_back(button.GetComponent<engine::ScreenButton>());
        // The fields are the button, then its shown, lit and usable tests. An empty test means
        // shown, unlit and usable. An empty kind equals an empty tool, so the select button lights
        // when no piece tool is chosen.
        buttons_.push_back({button.GetComponent<engine::ScreenButton>(),
                            {},
                            [kind] { return Editor() && Editor()->Tool() == kind; },
                            {}});
    }
}

void EditorScreen::BuildActions(engine::Object& root) {
    engine::Object& actions = GetObject().GetWorld().CreateObject("Actions", &root.GetTransform());
    struct Action {
        std::string id;
        std::string text;
        std::function<void()> click;
        std::function<bool()> usable;
    };
    // The list's order is the order on screen. Leave and Play have no usable test and stay
    // enabled, Undo and Redo follow the history, and Save is disabled while a check is running.
    const std::vector<Action> list = {
        {"back", "✕\nLeave", [this] { AskToLeave(); }, {}},
        {"undo", "↶\nUndo", [] { Editor()->Undo(); },
         [] { return Editor() && Editor()->CanUndo(); }},
        {"redo", "↷\nRedo", [] { Editor()->Redo(); },
         [] { return Editor() && Editor()->CanRedo(); }},
        {"play", "▶\nPlay", [] { EditorSession::Find()->PlayTest(); }, {}},
        {"save", "✓\nSave", [] { (void)EditorSession::Find()->Save(); },
         [] { return EditorSession::Find()->Check() != EditorSession::CheckState::Running; }},
    };
    for (size_t index = 0; index < list.size(); ++index) {
        const Action& action = list[index];
        engine::Object& button =
            MakeButton(actions, action.id, action.text, engine::Anchor::TopRight,
                       {kMargin, kMargin + kButtonStep * static_cast<float>(index)}, action.click);
        actions_.emplace_back(button.GetComponent<engine::ScreenButton>());
        buttons_.push_back({button.GetComponent<engine::ScreenButton>(), {}, {}, action.usable});
    }
}

void EditorScreen::BuildContext(engine::Object& root) {
    engine::Object& context = GetObject().GetWorld().CreateObject("Context", &root.GetTransform());
    // A selected piece decides alone, and the tool counts only when nothing is selected. With a
    // piece selected that has no direction, the arrows are hidden even if the tool is Arrow or
    // Dash.
    auto directional = [] {
        LevelEditor* editor = Editor();
        if (!editor)
            return false;
        if (const Piece* piece = editor->SelectedPiece())
            return PieceCatalogue::Of(piece->kind).directional;
        return editor->Tool() == PieceKind::Arrow || editor->Tool() == PieceKind::Dash;
    };
    // Makes one lit test per direction. It reads the same source that the click below writes: the
    // selected directional piece if there is one, otherwise the tool's facing.
    auto facing = [](Facing way) {
        return [way] {
            LevelEditor* editor = Editor();
            const Piece* piece = editor ? editor->SelectedPiece() : nullptr;
            if (piece && PieceCatalogue::Of(piece->kind).directional)
                return piece->facing == way;
            return editor && editor->ToolFacing() == way;
        };
    };
    for (auto [id, text, way] :
         {std::tuple{"left", "←", Facing::Left}, std::tuple{"right", "→", Facing::Right},
          std::tuple{"up", "↑", Facing::Up}, std::tuple{"down", "↓", Facing::Down}}) {
        // The click copies way under its own name, as some compilers refuse to capture a
        // structured binding directly.
        engine::Object& button =
            MakeButton(context, id, text, engine::Anchor::Bottom, {0.0f, kMargin}, [way = way] {
                LevelEditor* editor = Editor();
                if (!editor)
                    return;
                // Looked up at the time of the click, because the selection may have changed since
                // the button was built.
                const Piece* piece = editor->SelectedPiece();
                if (piece && PieceCatalogue::Of(piece->kind).directional)
                    editor->SetSelectedFacing(way);
                else
                    editor->SetToolFacing(way);
            });
        buttons_.push_back(
            {button.GetComponent<engine::ScreenButton>(), directional, facing(way), {}});
    }
    // Wraps a test on a piece into a shown test that is false when nothing is selected, so the
    // tests given to it can take the piece for granted.
    auto selected = [](std::function<bool(const Piece&)> test) {
        return [test] {
            LevelEditor* editor = Editor();
            const Piece* piece = editor ? editor->SelectedPiece() : nullptr;
            return piece && test(*piece);
        };
    };
    engine::Object& remove = MakeButton(context, "delete", "✖\nDelete", engine::Anchor::Bottom,
                                        {0.0f, kMargin}, [] { Editor()->DeleteSelected(); });
    buttons_.push_back({remove.GetComponent<engine::ScreenButton>(),
                        selected([](const Piece&) { return true; }),
                        {},
                        {}});
    engine::Object& kind = MakeButton(context, "kind", "⇆\nKind", engine::Anchor::Bottom,
                                      {0.0f, kMargin}, [] { Editor()->CycleSelectedVariant(); });
    buttons_.push_back(
        {kind.GetComponent<engine::ScreenButton>(),
         selected([](const Piece& piece) { return piece.kind == PieceKind::Platform; }),
         {},
         {}});
    engine::Object& link = MakeButton(context, "link", "☺\nWho", engine::Anchor::Bottom,
                                      {0.0f, kMargin}, [] { Editor()->CycleSelectedLink(); });
    buttons_.push_back({link.GetComponent<engine::ScreenButton>(),
                        selected([](const Piece& piece) {
                            return piece.kind == PieceKind::Switch ||
                                   piece.kind == PieceKind::Arrow4;
                        }),
                        {},
                        {}});
}

void EditorScreen::OpenDialog(
    const std::string& text,
    const std::vector<std::pair<std::string, std::function<void()>>>& choices) {
    // Closing first keeps at most one dialog open, and an earlier question goes away without
    // running any of its choices.
    CloseDialog();
    static const std::map<std::string, std::string> kWords = {
        {"keep", "Keep it"}, {"drop", "Not now"}, {"save", "Save"},
        {"leave", "Leave"},  {"stay", "Stay"},    {"ok", "OK"}};
    std::vector<ScreenUi::Choice> list;
    for (const auto& [id, run] : choices) {
        auto word = kWords.find(id);
        // An id without an entry in the table is shown as its own text, so a new choice works
        // before it has a wording.
        list.push_back({id, word == kWords.end() ? id : word->second, run});
    }
    dialog_ = &ScreenUi::Dialog(*this, *root_, text, list);
}

void EditorScreen::CloseDialog() {
    if (dialog_)
        GetObject().GetWorld().Destroy(*dialog_);
    // Clears the reference at once, so dialog_ tests false from here on whenever the world gets
    // rid of the object. Without a dialog the whole call does nothing.
    dialog_.Reset();
}

void EditorScreen::Back() {
    // The back action first dismisses an open dialog without choosing anything; it takes a second
    // one to start leaving.
    if (dialog_) {
        CloseDialog();
        return;
    }
    AskToLeave();
}

void EditorScreen::AskToLeave() {
    EditorSession* session = EditorSession::Find();
    if (!session)
        return;
    // With nothing unsaved there is nothing to ask, so the editor is left straight away.
    if (!session->Dirty()) {
        session->Leave();
        return;
    }
    OpenDialog("Save the changes to \"" + session->Target().name + "\" before you leave?",
               {{"save",
                 [] {
                     EditorSession* s = EditorSession::Find();
                     // Leaves only if the save reports success; otherwise the session stays open
                     // and the changes are still there.
                     if (s->Save())
                         s->Leave();
                 }},
                {"leave", [] { EditorSession::Find()->Leave(); }},
                {"stay", {}}});
}

void EditorScreen::ShowFindings() {
    EditorSession* session = EditorSession::Find();
    std::string text = "The level is not proved fair yet:";
    size_t shown = 0;
    for (const LevelProver::Problem& problem : session->Problems()) {
        // The count is compared before it goes up, so the fourth problem ends the list. Five
        // problems show three and "... and 2 more", while exactly three show no such line.
        if (shown++ == 3) {
            text += "\n... and " + std::to_string(session->Problems().size() - 3) + " more";
            break;
        }
        text += "\n- " + problem.text;
    }
    OpenDialog(text, {{"ok", {}}});
}

void EditorScreen::Refresh() {
    // Runs first because the placing of the bottom row below uses the spacing and the lift it
    // computes.
    Layout();
    LevelEditor* editor = Editor();
    for (Button& button : buttons_) {
        if (!button.look)
            continue;
        bool shown = !button.shown || button.shown();
        engine::Object& object = button.look->GetObject();
        // Calls SetActive only on a real change, as this runs on every update.
        if (object.ActiveSelf() != shown)
            object.SetActive(shown);
        button.look->color = button.lit && button.lit() ? kLit : kPlain;
        button.look->interactable = !button.usable || button.usable();
    }
    // The choices along the bottom sit side by side around the middle.
    std::vector<engine::ScreenButton*> row;
    // Collected after the pass above has settled which buttons are active, so hidden ones leave no
    // gap in the row.
    for (Button& button : buttons_)
        if (button.look && button.look->anchor == engine::Anchor::Bottom &&
            button.look->GetObject().ActiveSelf())
            row.push_back(button.look.Get());
    for (size_t index = 0; index < row.size(); ++index)
        row[index]->offset = {
            (static_cast<float>(index) - static_cast<float>(row.size() - 1) * 0.5f) * rowStep_,
            kMargin + contextLift_};
    if (message_ && editor) {
        message_->text = editor->Message();
        message_->color = editor->MessageIsProblem() ? kProblem : kMessage;
    }
}

void EditorScreen::Update() {
    EditorSession* session = EditorSession::Find();
    if (session && session->Check() != shownCheck_) {
        // Stored before the test, so each change is handled once. A failure that arrives while
        // another dialog is open does not replace that dialog and is not brought up later.
        shownCheck_ = session->Check();
        if (shownCheck_ == EditorSession::CheckState::Failed && !session->Problems().empty() &&
            !dialog_)
            ShowFindings();
    }
    Refresh();
}

}  // namespace game
