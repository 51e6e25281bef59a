/*
 * Lists the player's own levels in pages and lets the player play, edit, copy, share, delete or
 * import them. Build throws away the whole interface and makes it anew from the library's present
 * list; button callbacks change the library or page_ and then call it again. Outcomes go through
 * Say, and Build carries the shown message over to the new label, so Say comes before Build.
 * PlayLevel and EditLevel are static and need no page: they prepare everything first, ask for the
 * scene change last and return a status for the caller to show.
 */
#include "game/menus/MyLevelsPage.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/Project.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/editor/EditorSession.h"
#include "game/editor/ScreenUi.h"
#include "game/flow/CustomLevelPlay.h"
#include "game/flow/SceneTransitions.h"

namespace game {
namespace {

constexpr const char* kMyLevels = "MyLevels";
constexpr const char* kLevelSelect = "LevelSelect";
constexpr float kRowTop = 250.0f;
// Rows 150 high stand 160 apart, leaving a gap of 10; the fifth one lies at 250 + 4 * 160 = 890.
constexpr float kRowStep = 160.0f;
constexpr float kAction = 150.0f;
constexpr float kActionStep = 162.0f;
constexpr float kNameWidth = 760.0f;
const glm::vec4 kWords{0.23f, 0.26f, 0.34f, 1.0f};
const glm::vec4 kProblem{0.78f, 0.2f, 0.2f, 1.0f};

// Whether a scene can be loaded: staged and dropped again, so that a bad one is told with its
// file and place before anything is written.
engine::Status CheckScene(const nlohmann::json& scene, const std::string& shownAs) {
    engine::Engine& engine = engine::Engine::Get();
    engine::SceneLoader loader(engine.GetWorld(), engine.Registry(), engine.Assets(),
                               engine.GetProject());
    // Stays local, so what was staged is given up on return and only the status leaves.
    engine::StagedObjects staged;
    return loader.Stage(scene, shownAs, staged);
}

void LoadLater(std::string scene) {
    SceneTransitions::LoadScene(std::move(scene));
}

}  // namespace

// A level that cannot be read or staged returns here with its message, before CustomLevelPlay or
// the present scene is touched.
engine::Status MyLevelsPage::PlayLevel(const std::string& name, const std::string& returnTo) {
    LevelLibrary library = LevelLibrary::OfGame();
    nlohmann::json scene, solution;
    if (engine::Status status = library.Read(name, scene, solution); !status)
        return status;
    if (engine::Status status = CheckScene(scene, library.ScenePath(name)); !status)
        return status;
    const std::string sceneName = CustomLevelPlay::SceneNameFor(name);
    // A level of the player's own comes back to where it was started, after its goal or its
    // list button; its fade has run by then.
    auto back = [returnTo] {
        if (CustomLevelPlay* custom = CustomLevelPlay::Find())
            custom->End();
        if (engine::Status status = engine::Engine::Get().Scenes().LoadScene(returnTo); !status)
            engine::Log::Error(status.Message());
    };
    // One closure serves both ways out: the goal passes a number, which is dropped, and the list
    // button passes nothing.
    CustomLevelPlay::Require().Begin(sceneName,
                                     {[back](double) { back(); }, back, "Back to my levels"});
    std::string text = scene.dump();
    // The text and name are captured by value because the change can run after this function has
    // returned. For the same reason a failure in it can only be logged, not returned.
    SceneTransitions::Change([text, sceneName] {
        if (engine::Status status = engine::Engine::Get().Scenes().LoadSceneText(text, sceneName);
            !status)
            engine::Log::Error(status.Message());
    });
    return {};
}

engine::Status MyLevelsPage::EditLevel(const std::string& name, const std::string& returnTo) {
    EditorSession& session = EditorSession::Require();
    // The session takes the level before the editor scene is asked for; if it cannot be opened,
    // the present scene stays and leaveTo is not changed.
    if (engine::Status status = session.Open(EditorSession::LibraryTarget(name)); !status)
        return status;
    session.leaveTo = returnTo;
    LoadLater(EditorSession::kEditorScene);
    return {};
}

void MyLevelsPage::Start() {
    engine::Screen::SetBackAction([] { LoadLater(kLevelSelect); });
    Build();
}

void MyLevelsPage::OnDestroy() {
    engine::Screen::SetBackAction({});
}

// Without a label the text is neither shown nor logged. An empty text clears the label and writes
// no log line.
void MyLevelsPage::Say(const std::string& text, bool problem) {
    if (!message_)
        return;
    message_->text = ScreenUi::Wrapped(text, 80);
    message_->color = problem ? kProblem : kWords;
    if (!text.empty())
        engine::Log::Info("My levels: " + text);
}

void MyLevelsPage::Build() {
    engine::World& world = GetObject().GetWorld();
    // The old label goes with the old root, so its text and colour are copied first. They are put
    // back directly, not through Say, as the text is already wrapped and logged.
    std::string said = message_ ? message_->text : std::string();
    glm::vec4 saidColor = message_ ? message_->color : kWords;
    if (root_)
        world.DestroyNow(*root_);
    engine::Object& root = world.CreateObject("MyLevelsUI");
    root_ = &root;
    levels_ = LevelLibrary::OfGame().List();
    // Rounds up: 11 levels give (11 + 4) / 5 = 3 pages. An empty list still counts as one page,
    // which keeps the clamp's upper bound at 0 or more.
    const int pages = std::max(1, (static_cast<int>(levels_.size()) + kRows - 1) / kRows);
    // Deleting the only level on the last page leaves page_ one too high; this brings it back, for
    // instance from 1 to 0 when 6 levels become 5.
    page_ = std::clamp(page_, 0, pages - 1);

    engine::Object& title = world.CreateObject("Title", &root.GetTransform());
    auto& heading = title.AddComponent<engine::ScreenLabel>();
    heading.text = "My levels";
    heading.anchor = engine::Anchor::Top;
    heading.offset = {0.0f, 44.0f};
    heading.fontSize = 70.0f;
    heading.color = kWords;
    heading.shadow = false;
    engine::Object& message = world.CreateObject("Message", &root.GetTransform());
    auto& words = message.AddComponent<engine::ScreenLabel>();
    words.anchor = engine::Anchor::Bottom;
    words.offset = {0.0f, 60.0f};
    words.fontSize = 40.0f;
    words.shadow = false;
    words.text = said;
    words.color = saidColor;
    message_ = &words;

    ScreenUi::Button(*this, root, "back", "☰", engine::Anchor::TopLeft, {48.0f, 48.0f},
                     {170.0f, 170.0f}, [] { LoadLater(kLevelSelect); });
    ScreenUi::Button(*this, root, "new", "✚\nNew level", engine::Anchor::TopRight, {48.0f, 48.0f},
                     {300.0f, 150.0f}, [] {
                         LevelLibrary library = LevelLibrary::OfGame();
                         (void)EditLevel(library.FreeName("My level"), kMyLevels);
                     });
    // The offset 368 is 48 + 300 + 20, which clears the width of the "New level" button and leaves
    // a gap of 20.
    ScreenUi::Button(*this, root, "import", "⇩\nImport", engine::Anchor::TopRight, {368.0f, 48.0f},
                     {300.0f, 150.0f}, [this] { OfferImports(); });
    engine::Object& rows = world.CreateObject("Rows", &root.GetTransform());
    if (levels_.empty()) {
        engine::Object& empty = world.CreateObject("Empty", &rows.GetTransform());
        auto& hint = empty.AddComponent<engine::ScreenLabel>();
        hint.text = "No levels of your own yet.\nMake one with \"New level\", or import one.";
        hint.anchor = engine::Anchor::Center;
        hint.fontSize = 52.0f;
        hint.color = kWords;
        hint.shadow = false;
    }
    for (int row = 0; row < kRows; ++row) {
        // Row 2 of page 1 shows level 1 * 5 + 2 = 7, counted from 0; on a last page that is not
        // full, the rows past the end are skipped.
        size_t index = static_cast<size_t>(page_ * kRows + row);
        if (index < levels_.size())
            BuildRow(rows, row, levels_[index]);
    }
    if (pages > 1) {
        ScreenUi::Button(*this, root, "previous", "◀", engine::Anchor::Left, {48.0f, 0.0f},
                         {150.0f, 150.0f}, [this] {
                             page_ = std::max(0, page_ - 1);
                             Build();
                         });
        ScreenUi::Button(*this, root, "next", "▶", engine::Anchor::Right, {48.0f, 0.0f},
                         {150.0f, 150.0f}, [this] {
                             // May step past the last page; the clamp in Build undoes that, and
                             // the same page is shown again.
                             ++page_;
                             Build();
                         });
    }
}

void MyLevelsPage::BuildRow(engine::Object& rows, int row, const LevelLibrary::Entry& entry) {
    engine::World& world = GetObject().GetWorld();
    engine::Object& line = world.CreateObject(std::to_string(row), &rows.GetTransform());
    const float y = kRowTop + kRowStep * static_cast<float>(row);
    // 760 + 5 * 162 = 1570, so left is -785 and the row is centred on its anchor. The 5 stands for
    // the number of actions below and has to change with it.
    const float total = kNameWidth + 5.0f * kActionStep;
    const float left = -total * 0.5f;
    engine::Object& name = world.CreateObject("Name", &line.GetTransform());
    auto& plate = name.AddComponent<engine::ScreenButton>();
    plate.anchor = engine::Anchor::Top;
    // Offsets here give the plate's centre: -785 + 380 = -405, so the plate ends at -25.
    plate.offset = {left + kNameWidth * 0.5f, y};
    plate.size = {kNameWidth, kAction};
    plate.text = entry.name + (entry.hasSolution ? "" : "  (no solution)");
    plate.fontSize = 50.0f;
    plate.bold = false;
    // A name plate, not a button: it takes no taps (no input on it) and is drawn plain, not
    // greyed as a button that cannot be used.
    plate.color = {0.98f, 0.97f, 0.94f, 0.82f};
    // entry lives in levels_, which Build replaces, so the callbacks keep their own copy of the
    // name.
    const std::string level = entry.name;
    struct Action {
        const char* id;
        const char* text;
        std::function<void()> run;
    };
    const std::vector<Action> actions = {
        {"play", "▶\nPlay",
         [this, level] {
             // Success leads away from the page by itself; only a failure needs words here.
             if (engine::Status status = PlayLevel(level, kMyLevels); !status)
                 Say(status.Message(), true);
         }},
        {"edit", "✎\nEdit",
         [this, level] {
             if (engine::Status status = EditLevel(level, kMyLevels); !status)
                 Say(status.Message(), true);
         }},
        {"copy", "❐\nCopy",
         [this, level] {
             std::string copy;
             engine::Status status = LevelLibrary::OfGame().Duplicate(level, copy);
             Say(status ? "Copied \"" + level + "\" as \"" + copy + "\"" : status.Message(),
                 !status);
             // Runs after Say, so the new label takes over the message and the list shows the
             // copy. Sharing below leaves the list as it is and does not rebuild.
             Build();
         }},
        {"share", "⇪\nShare",
         [this, level] {
             std::string file;
             engine::Status status = LevelLibrary::OfGame().Export(level, file);
             Say(status ? "\"" + level + "\" is ready to share as " + file : status.Message(),
                 !status);
         }},
        {"delete", "✖\nDelete", [this, level] { AskToDelete(level); }},
    };
    for (size_t index = 0; index < actions.size(); ++index) {
        // The first button's centre is -25 + 81 + 12 = 68 and its left edge -7, which leaves 18
        // after the name plate; the next ones follow 162 apart.
        float x = left + kNameWidth + kActionStep * (static_cast<float>(index) + 0.5f) + 12.0f;
        ScreenUi::Button(*this, line, actions[index].id, actions[index].text, engine::Anchor::Top,
                         {x, y}, {kAction, kAction}, actions[index].run);
    }
}

// The answer comes later, so the callback copies the name. The dialog hangs under root_, and the
// Build after a deletion removes it with the rest; keeping the level has no action to run.
void MyLevelsPage::AskToDelete(const std::string& name) {
    ScreenUi::Dialog(*this, *root_, "Delete \"" + name + "\" and its solution for good?",
                     {{"delete", "Delete",
                       [this, name] {
                           engine::Status status = LevelLibrary::OfGame().Delete(name);
                           Say(status ? "Deleted \"" + name + "\"" : status.Message(), !status);
                           Build();
                       }},
                      {"keep", "Keep it", {}}});
}

void MyLevelsPage::OfferImports() {
    LevelLibrary library = LevelLibrary::OfGame();
    std::vector<std::string> files = library.Importable();
    if (files.empty()) {
        Say("No level files to import: put NAME.level.json files into " + library.SharedFolder());
        return;
    }
    std::vector<ScreenUi::Choice> choices;
    // Offers the first three files at most, which with "Cancel" makes four choices.
    for (size_t index = 0; index < files.size() && index < 3; ++index) {
        std::string file = files[index];
        std::string shown = std::filesystem::path(file).filename().string();
        // Drops the 11 characters of the ending, so "cave.level.json" is shown as "cave". This
        // relies on Importable listing only names that end this way.
        shown = shown.substr(0, shown.size() - std::string_view(".level.json").size());
        choices.push_back(
            {"file" + std::to_string(index), shown, [this, file] {
                 std::string name;
                 // Passing CheckScene holds an imported file to the same test that PlayLevel
                 // applies; the name that Import fills in is the one shown to the player.
                 engine::Status status = LevelLibrary::OfGame().Import(file, CheckScene, name);
                 Say(status ? "Imported \"" + name + "\"" : status.Message(), !status);
                 Build();
             }});
    }
    choices.push_back({"cancel", "Cancel", {}});
    ScreenUi::Dialog(*this, *root_, "Import which level?", choices);
}

}  // namespace game
