#include "game/editor/EditorScreen.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "engine/input/ScreenButtonInput.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/editor/PieceCatalogue.h"
#include "game/editor/Placement.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

const glm::vec4 kPlain{0.98f, 0.97f, 0.94f, 0.94f};
const glm::vec4 kLit{1.0f, 0.8f, 0.35f, 0.98f};
const glm::vec4 kMessage{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kProblem{1.0f, 0.62f, 0.55f, 1.0f};
constexpr float kToolFont = 38.0f;
constexpr size_t kMessageColumns = 72;
constexpr size_t kDialogColumns = 46;

// Breaks text into lines of at most `columns` characters at spaces (UTF-8 symbols count as
// several, which only makes lines shorter).
std::string Wrapped(const std::string& text, size_t columns) {
    std::string out;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        out += c;
        if (c == '\n') {
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ')
            lastSpace = out.size() - 1;
        if (out.size() - lineStart > columns && lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

void Click() {
    if (SoundManager* sounds = SoundManager::instance())
        sounds->playSE(SoundManager::SoundIndex::UIButton);
}

LevelEditor* Editor() {
    EditorSession* session = EditorSession::Find();
    return session && session->HasLevel() ? &session->Editor() : nullptr;
}

}  // namespace

engine::Object& EditorScreen::MakeButton(engine::Object& parent, const std::string& name,
                                         const std::string& text, engine::Anchor anchor,
                                         glm::vec2 offset, std::function<void()> click,
                                         int sortOrder, glm::vec2 size) {
    engine::Object& object = GetObject().GetWorld().CreateObject(name, &parent.GetTransform());
    auto& look = object.AddComponent<engine::ScreenButton>();
    look.anchor = anchor;
    look.offset = offset;
    look.size = size;
    look.text = text;
    look.fontSize = text.find('\n') != std::string::npos ? kToolFont : 0.0f;
    look.sortOrder = sortOrder;
    auto& input = object.AddComponent<engine::ScreenButtonInput>();
    input.onClick.Bind(*this, name, [click](engine::Component&) {
        Click();
        click();
    });
    return object;
}

void EditorScreen::Start() {
    engine::World& world = GetObject().GetWorld();
    engine::Object& root = world.CreateObject("EditorUI");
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
    engine::Screen::SetBackAction([screen = engine::Ref<EditorScreen>(this)] {
        if (screen)
            screen->Back();
    });
    EditorSession* session = EditorSession::Find();
    if (session && session->HasOffer()) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", session->OfferSeconds());
        OpenDialog(std::string("You reached the gate in ") + seconds +
                       " s. Keep this run as the level's solution?",
                   {{"keep", [] { EditorSession::Find()->KeepOffer(); }},
                    {"drop", [] { EditorSession::Find()->DropOffer(); }}});
    }
    if (session)
        shownCheck_ = session->Check();
    Refresh();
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
    std::vector<Tool> tools = {{"select", "☚\nSelect", std::nullopt}};
    for (const PieceInfo& info : PieceCatalogue::All())
        if (info.kind != PieceKind::Marker && info.kind != PieceKind::RotateRight)
            tools.push_back({std::string(info.id),
                             std::string(info.symbol) + "\n" + std::string(info.label), info.kind});
    for (size_t index = 0; index < tools.size(); ++index) {
        const Tool& tool = tools[index];
        glm::vec2 offset(kMargin + kButtonStep * static_cast<float>(index % 2),
                         kMargin + kButtonStep * static_cast<float>(index / 2));
        std::optional<PieceKind> kind = tool.kind;
        engine::Object& button =
            MakeButton(palette, tool.id, tool.text, engine::Anchor::TopLeft, offset, [kind] {
                if (LevelEditor* editor = Editor())
                    editor->SetTool(kind);
            });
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
        buttons_.push_back({button.GetComponent<engine::ScreenButton>(), {}, {}, action.usable});
    }
}

void EditorScreen::BuildContext(engine::Object& root) {
    engine::Object& context = GetObject().GetWorld().CreateObject("Context", &root.GetTransform());
    auto directional = [] {
        LevelEditor* editor = Editor();
        if (!editor)
            return false;
        if (const Piece* piece = editor->SelectedPiece())
            return PieceCatalogue::Of(piece->kind).directional;
        return editor->Tool() == PieceKind::Arrow || editor->Tool() == PieceKind::Dash;
    };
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
        engine::Object& button =
            MakeButton(context, id, text, engine::Anchor::Bottom, {0.0f, kMargin}, [way] {
                LevelEditor* editor = Editor();
                const Piece* piece = editor->SelectedPiece();
                if (piece && PieceCatalogue::Of(piece->kind).directional)
                    editor->SetSelectedFacing(way);
                else
                    editor->SetToolFacing(way);
            });
        buttons_.push_back(
            {button.GetComponent<engine::ScreenButton>(), directional, facing(way), {}});
    }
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
    CloseDialog();
    engine::World& world = GetObject().GetWorld();
    engine::Object& dialog = world.CreateObject("Dialog", &root_->GetTransform());
    dialog_ = &dialog;
    // Over everything: taps outside the dialog go nowhere.
    auto& shade = dialog.AddComponent<engine::ScreenButton>();
    shade.anchor = engine::Anchor::Center;
    shade.size = {6000.0f, 6000.0f};
    shade.color = {0.05f, 0.07f, 0.12f, 0.55f};
    shade.cornerRadius = 0.0f;
    shade.interactable = false;
    shade.sortOrder = kDialogOrder;
    dialog.AddComponent<engine::ScreenButtonInput>();
    engine::Object& panel = world.CreateObject("Text", &dialog.GetTransform());
    auto& words = panel.AddComponent<engine::ScreenButton>();
    words.anchor = engine::Anchor::Center;
    words.offset = {0.0f, 90.0f};
    words.size = {1360.0f, 420.0f};
    words.text = Wrapped(text, kDialogColumns);
    words.fontSize = 48.0f;
    words.bold = false;
    words.cornerRadius = 0.08f;
    words.sortOrder = kDialogOrder + 1;
    static const std::map<std::string, std::string> kLabels = {
        {"keep", "Keep it"}, {"drop", "Not now"}, {"save", "Save"},
        {"leave", "Leave"},  {"stay", "Stay"},    {"ok", "OK"}};
    const float width = 400.0f, step = 440.0f;
    for (size_t index = 0; index < choices.size(); ++index) {
        float x =
            (static_cast<float>(index) - static_cast<float>(choices.size() - 1) * 0.5f) * step;
        std::function<void()> choice = choices[index].second;
        auto found = kLabels.find(choices[index].first);
        MakeButton(dialog, choices[index].first,
                   found == kLabels.end() ? choices[index].first : found->second,
                   engine::Anchor::Center, {x, -230.0f},
                   [this, choice] {
                       CloseDialog();
                       if (choice)
                           choice();
                   },
                   kDialogOrder + 2, {width, 150.0f});
    }
}

void EditorScreen::CloseDialog() {
    if (dialog_)
        GetObject().GetWorld().Destroy(*dialog_);
    dialog_.Reset();
}

void EditorScreen::Back() {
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
    if (!session->Dirty()) {
        session->Leave();
        return;
    }
    OpenDialog("Save the changes to \"" + session->Target().name + "\" before you leave?",
               {{"save",
                 [] {
                     EditorSession* s = EditorSession::Find();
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
        if (shown++ == 3) {
            text += "\n... and " + std::to_string(session->Problems().size() - 3) + " more";
            break;
        }
        text += "\n- " + problem.text;
    }
    OpenDialog(text, {{"ok", {}}});
}

void EditorScreen::Refresh() {
    LevelEditor* editor = Editor();
    for (Button& button : buttons_) {
        if (!button.look)
            continue;
        bool shown = !button.shown || button.shown();
        engine::Object& object = button.look->GetObject();
        if (object.ActiveSelf() != shown)
            object.SetActive(shown);
        button.look->color = button.lit && button.lit() ? kLit : kPlain;
        button.look->interactable = !button.usable || button.usable();
    }
    // The choices along the bottom sit side by side around the middle.
    std::vector<engine::ScreenButton*> row;
    for (Button& button : buttons_)
        if (button.look && button.look->anchor == engine::Anchor::Bottom &&
            button.look->GetObject().ActiveSelf())
            row.push_back(button.look.Get());
    for (size_t index = 0; index < row.size(); ++index)
        row[index]->offset.x =
            (static_cast<float>(index) - static_cast<float>(row.size() - 1) * 0.5f) * kButtonStep;
    if (message_ && editor) {
        message_->text = Wrapped(editor->Message(), kMessageColumns);
        message_->color = editor->MessageIsProblem() ? kProblem : kMessage;
    }
}

void EditorScreen::Update() {
    EditorSession* session = EditorSession::Find();
    if (session && session->Check() != shownCheck_) {
        shownCheck_ = session->Check();
        if (shownCheck_ == EditorSession::CheckState::Failed && !session->Problems().empty() &&
            !dialog_)
            ShowFindings();
    }
    Refresh();
}

}  // namespace game
