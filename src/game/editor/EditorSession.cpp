/*
 * Carries one level from disk through editing, play-testing and proving, and holds it in memory
 * while scenes come and go around it. Open fills the target, the LevelEditor and the solution.
 * Save writes both texts and hands their paths to the prover, whose outcome EndFrame or
 * FinishCheck collects and TakeOutcome publishes. A play-test runs from PlayTest through
 * GoalReached to ReturnToEditor and leaves its recording in offer_, which KeepOffer turns into the
 * solution and the next Save puts on disk. checkRevision_ rises with the check and its findings,
 * which tells the view to redraw its marks.
 */
#include "game/editor/EditorSession.h"

#include <filesystem>
#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/Project.h"
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/editor/LevelLibrary.h"
#include "game/editor/PieceCatalogue.h"
#include "game/editor/SceneEntries.h"
#include "game/flow/CustomLevelPlay.h"
#include "game/flow/SceneTransitions.h"
#include "game/flow/ScenesData.h"
#include "toolkit/save/AtomicFile.h"

namespace game {
namespace fs = std::filesystem;
namespace {

constexpr const char* kNoSolution = "No solution yet: play the level to its gate and keep the run";

// Templates as the engine has them, each kept loaded while the lookup lives.
SceneEntries::TemplateLookup EngineTemplates() {
    // The map sits behind a shared_ptr so that copies of the lambda share one cache. The pointers
    // handed out lead into the loaded templates, so they hold while some copy of the lookup lives.
    auto kept = std::make_shared<std::map<std::string, engine::TemplateRef>>();
    return [kept](std::string_view path) -> const nlohmann::json* {
        std::string key(path);
        auto found = kept->find(key);
        if (found == kept->end()) {
            // A failed load is kept as an empty reference too: later lookups of the same path
            // answer null at once without reading the file again, and the error text is dropped.
            std::string error;
            engine::TemplateRef loaded = engine::Engine::Get().Assets().LoadTemplate(key, &error);
            found = kept->emplace(key, loaded).first;
        }
        return found->second ? &found->second->root : nullptr;
    };
}

// Makes the folder first, since a new level may be the first file in it. A folder that cannot be
// made is not reported by itself; the error that comes back is the write's. A path with no folder
// part skips that step.
engine::Status WriteText(const std::string& path, const std::string& text) {
    std::string error;
    std::error_code folderError;
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty())
        fs::create_directories(folder, folderError);
    if (!toolkit::AtomicFile::Write(path, text, error))
        return engine::Status::Error(error);
    return {};
}

// The 0-based place of a level of the catalogue, or -1.
int CataloguePosition(std::string_view name) {
    // Matches the text after "Level" with each catalogue number written in decimal, so "Level12"
    // finds the entry numbered 12, while "Level" alone or "Level03" finds nothing. The result is
    // the entry's index, which need not be its number less one.
    if (!name.starts_with("Level"))
        return -1;
    std::shared_ptr<ScenesData> catalogue =
        engine::Engine::Get().Assets().Load<ScenesData>("data/scenes");
    if (!catalogue)
        return -1;
    std::string number(name.substr(5));
    for (int32_t index = 0; index < catalogue->GetLevelCount(); ++index)
        if (std::to_string(catalogue->GetLevelNumberForIndex(index)) == number)
            return index;
    return -1;
}

}  // namespace

EditorSession* EditorSession::Find() {
    return engine::Engine::Exists() ? engine::Engine::Get().GetSubsystem<EditorSession>() : nullptr;
}

// Adds the subsystem on first use, so a caller that must not bring a session into being uses Find
// and handles null.
EditorSession& EditorSession::Require() {
    if (EditorSession* existing = Find())
        return *existing;
    return engine::Engine::Get().AddSubsystem(std::make_unique<EditorSession>());
}

LevelTarget EditorSession::LibraryTarget(std::string_view name) {
    LevelLibrary library = LevelLibrary::OfGame();
    return {std::string(name), library.ScenePath(name), library.SolutionPath(name), false, true};
}

LevelTarget EditorSession::ShippedTarget(std::string_view name) {
    engine::AssetDatabase& assets = engine::Engine::Get().Assets();
    return {std::string(name), assets.FilePath("scenes/" + std::string(name), ".json"),
            assets.FilePath("solutions/" + std::string(name), ".json"), true, false};
}

// For "levels/Castle.json" the name is "Castle" and the solution "levels/Castle.solution.json".
// With both flags false, Save writes the two files directly instead of going through the library.
LevelTarget EditorSession::FileTarget(const std::string& sceneFile) {
    fs::path path(sceneFile);
    std::string stem = path.stem().string();
    return {stem, sceneFile, (path.parent_path() / (stem + ".solution.json")).string(), false,
            false};
}

// Reads and checks everything in locals and touches the members only once nothing can fail any
// more, so an error return leaves the level that was open, its history and its solution as they
// were.
engine::Status EditorSession::Open(LevelTarget target) {
    nlohmann::json scene;
    std::string error;
    bool missing = false;
    LevelDocument document(EngineTemplates());
    bool fresh = false;
    // `missing` tells a file that does not exist, which starts a new level, from one that exists
    // but cannot be read, which is an error. Without the difference a damaged scene would open as
    // an empty level and the next save would overwrite it.
    if (engine::JsonFile::Read(target.sceneFile, scene, error, &missing)) {
        if (engine::Status status = document.Load(std::move(scene), target.sceneFile); !status)
            return status;
    } else if (missing) {
        document.NewLevel(target.name);
        fresh = true;
    } else {
        return engine::Status::Error(error);
    }
    nlohmann::json solution;
    // Cleared again because reading the scene may have set it; left true, an unreadable solution
    // would pass for one that does not exist.
    missing = false;
    if (!engine::JsonFile::Read(target.solutionFile, solution, error, &missing)) {
        if (!missing)
            return engine::Status::Error(error);
        // JSON null stands for "no solution yet" throughout the session: Save and DumpState both
        // test for it.
        solution = nullptr;
    }
    // From here on the new level replaces the old one. `target` has been moved from, so the
    // message below takes the name from target_.
    target_ = std::move(target);
    editor_ = std::make_unique<LevelEditor>(std::move(document));
    solution_ = std::move(solution);
    solutionDirty_ = false;
    offer_.reset();
    pan = glm::vec2(0.0f);
    check_ = CheckState::None;
    problems_.clear();
    ++checkRevision_;
    editor_->Say((fresh ? "A new level, \"" : "Editing \"") + target_.name +
                 "\": pick a piece, then tap the level");
    return {};
}

bool EditorSession::Dirty() const {
    return editor_ && (editor_->Dirty() || solutionDirty_);
}

// Returns an error only when the files could not be written. A missing solution or an absent
// prover still counts as a successful save and shows in the check state and the message instead.
engine::Status EditorSession::Save() {
    if (!editor_)
        return engine::Status::Error("no level is open");
    // Comes before the document is turned into text, so that the text is taken with no gesture
    // under way.
    editor_->CancelGesture();
    engine::Engine& engine = engine::Engine::Get();
    std::string sceneText =
        engine::SceneWriter(&engine.Registry()).Write(editor_->Document().Scene());
    // Empty text means there is no solution to write. For a target outside the library the
    // solution file is then left alone, not emptied.
    std::string solutionText =
        solution_.is_null() ? std::string() : LevelLibrary::SolutionText(solution_);
    engine::Status status;
    if (target_.inLibrary) {
        status = LevelLibrary::OfGame().Write(target_.name, sceneText, solutionText);
    } else {
        // The solution goes first and the scene follows only if that worked, so a failed solution
        // write leaves the scene file untouched. An `if (status)` passes on success.
        if (!solutionText.empty())
            status = WriteText(target_.solutionFile, solutionText);
        if (status)
            status = WriteText(target_.sceneFile, sceneText);
    }
    if (!status) {
        editor_->Say(status.Message(), true);
        return status;
    }
    // Reached only when the writing succeeded; after a failure Dirty() stays as it was, and
    // leaving still asks about the unsaved changes.
    editor_->MarkSaved();
    solutionDirty_ = false;
    engine::Log::Info("Editor: saved " + engine.Assets().DisplayPath(target_.sceneFile));
    // The old findings belong to the level as it was before this save. Raising the revision now
    // takes their marks off the picture even while the new proof is still running.
    problems_.clear();
    ++checkRevision_;
    // With no solution there is nothing to replay, so the check fails at once with a single
    // finding that names no piece, and the prover is not started.
    if (solution_.is_null()) {
        check_ = CheckState::Failed;
        problems_.push_back({kNoSolution, {}});
        editor_->Say("Saved. " + std::string(kNoSolution), true);
        return {};
    }
    if (!prover_) {
        // The browser build cannot start the replays that prove a level: say so rather than let
        // "Saved" pass for a proof.
        check_ = CheckState::None;
        editor_->Say(
            "Saved, not yet proved fair: this build cannot replay it. Open it in the "
            "desktop game to check it.");
        return {};
    }
    // The prover is given paths, not the documents in memory, so it must start after both files
    // are written. From here the state stays Running until TakeOutcome settles it.
    prover_->Start({target_.sceneFile, target_.solutionFile, target_.name, !target_.shipped});
    check_ = CheckState::Running;
    editor_->Say("Saved. Checking that the level is fair...");
    return {};
}

// If the wait yields no outcome, the check state and the findings stay as they are.
void EditorSession::FinishCheck() {
    if (!prover_)
        return;
    if (std::optional<LevelProver::Outcome> outcome = prover_->Wait())
        TakeOutcome(*outcome);
}

// Takes in every outcome of the prover, whether polled or waited for. The log gets all the
// findings, but the editor's message has room for the first: three findings read "3 checks failed:
// " and the text of the first one.
void EditorSession::TakeOutcome(const LevelProver::Outcome& outcome) {
    problems_ = outcome.problems;
    check_ = outcome.proved ? CheckState::Proved : CheckState::Failed;
    ++checkRevision_;
    std::string line = outcome.proved
                           ? "The level is fair: the solution reaches the gate on every "
                             "screen shape and with every tap a little early or late"
                           : std::to_string(problems_.size()) +
                                 (problems_.size() == 1 ? " check failed" : " checks failed");
    engine::Log::Info("Editor: " + line);
    for (const LevelProver::Problem& problem : problems_)
        engine::Log::Info("Editor: " + problem.text);
    if (editor_)
        editor_->Say(
            outcome.proved
                ? line
                : line + ": " + (problems_.empty() ? std::string() : problems_.front().text),
            !outcome.proved);
}

// Works on a copy of the scene, so the preset pinned here shows in the picture and the play-test
// but does not get into the document that Save writes. Needs an open level.
nlohmann::json EditorSession::PlayScene() const {
    nlohmann::json scene = editor_->Document().Scene();
    const SceneEntries::TemplateLookup& templates = editor_->Document().Templates();
    // Only a shipped level is looked up; at -1 the scene is returned unchanged.
    int position = target_.shipped ? CataloguePosition(target_.name) : -1;
    if (position >= 0)
        for (nlohmann::json& entry : scene["objects"]) {
            if (!SceneEntries::HasComponent(entry, "LevelLook", templates))
                continue;
            const nlohmann::json* preset =
                SceneEntries::Field(entry, "LevelLook", "presetIndex", templates);
            // A preset of zero or more set on the entry or found through its template is
            // respected; an absent or negative one is filled in from the level's place. Five
            // neighbouring places share a preset: places 0 to 4 give 0, and place 7 gives 7 / 5 =
            // 1.
            if (!preset || (preset->is_number() && preset->get<int>() < 0))
                SceneEntries::OwnComponent(entry, "LevelLook")["presetIndex"] = position / 5;
        }
    return scene;
}

void EditorSession::PlayTest() {
    if (!editor_)
        return;
    editor_->CancelGesture();
    engine::Engine& engine = engine::Engine::Get();
    const std::string scene = CustomLevelPlay::SceneNameFor(target_.name);
    nlohmann::json document = PlayScene();
    std::string text = document.dump();
    // Checked now, so that a level that cannot load stays in the editor with the reason.
    {
        // A trial run: the staged objects are not committed, and they go out of scope with this
        // block before the real load is asked for.
        engine::SceneLoader loader(engine.GetWorld(), engine.Registry(), engine.Assets(),
                                   engine.GetProject());
        engine::StagedObjects staged;
        if (engine::Status status = loader.Stage(document, target_.name + ".json", staged);
            !status) {
            editor_->Say(status.Message(), true);
            return;
        }
    }
    // Both callbacks lead back into this session, which the engine owns and which therefore
    // outlives the change of scene. The level and the recorder are given the same scene name, and
    // both are set up before the scene change is asked for.
    CustomLevelPlay::Require().Begin(scene,
                                     {[this](double seconds) { GoalReached(seconds); },
                                      [this] { ReturnToEditor(); }, "Back to the editor"},
                                     "Testing " + target_.name);
    recorder_.Begin(scene);
    playTesting_ = true;
    engine::Log::Info("Editor: play-testing " + target_.name);
    // The text and the name are captured by value because the change goes through the fade and may
    // run after this function's locals are gone.
    SceneTransitions::Change([text, scene] {
        if (engine::Status status = engine::Engine::Get().Scenes().LoadSceneText(text, scene);
            !status)
            engine::Log::Error(status.Message());
    });
}

// Finish must come before ReturnToEditor, which stops the recorder. The run is only offered here;
// the solution stays the old one until KeepOffer.
void EditorSession::GoalReached(double seconds) {
    offer_ = recorder_.Finish(seconds);
    offerSeconds_ = seconds;
    engine::Log::Info("Editor: the play-test reached the gate with " +
                      std::to_string(offer_->size()) + " recorded events");
    ReturnToEditor();
}

// Ends a play-test on both ways out, the goal and the player's own way back. It leaves offer_
// alone, so a run just recorded survives the return and can be asked about in the editor.
void EditorSession::ReturnToEditor() {
    recorder_.Stop();
    if (CustomLevelPlay* custom = CustomLevelPlay::Find())
        custom->End();
    playTesting_ = false;
    // The level has faded out already: its ending runs this.
    if (engine::Status status = engine::Engine::Get().Scenes().LoadScene(kEditorScene); !status)
        engine::Log::Error(status.Message());
}

void EditorSession::ShowEditor() {
    SceneTransitions::Change([] {
        if (engine::Status status = engine::Engine::Get().Scenes().LoadScene(kEditorScene); !status)
            engine::Log::Error(status.Message());
    });
}

void EditorSession::KeepOffer() {
    if (!offer_)
        return;
    // Moving the value out leaves the optional engaged, so the reset is what makes HasOffer()
    // false. The dirty flag is needed because the level itself may be unchanged, and Dirty() would
    // not otherwise see that the solution has to be saved.
    solution_ = std::move(*offer_);
    offer_.reset();
    solutionDirty_ = true;
    if (editor_)
        editor_->Say("The run is the level's solution now; save to prove the level");
}

void EditorSession::DropOffer() {
    offer_.reset();
}

void EditorSession::Leave() {
    if (editor_)
        editor_->CancelGesture();
    // An emptied leaveTo falls back to the level select.
    std::string scene = leaveTo.empty() ? "LevelSelect" : leaveTo;
    SceneTransitions::LoadScene(scene);
}

void EditorSession::EndFrame() {
    if (!prover_)
        return;
    // A proof runs in real time beside the game, and a headless frame takes far less than its
    // 1/60 s: there the frame of the save waits for it, so its outcome comes on the same frame
    // in every run, as a script's later taps expect.
    if (check_ == CheckState::Running && engine::Engine::Get().Headless()) {
        FinishCheck();
        return;
    }
    if (std::optional<LevelProver::Outcome> outcome = prover_->Poll())
        TakeOutcome(*outcome);
}

void EditorSession::DumpState(nlohmann::json& state) const {
    if (!editor_)
        return;
    // An undo step lies between two entries of the history, so four entries count as three steps.
    // The labels are asked for only when there is something to undo or redo.
    nlohmann::json editor = {
        {"level", target_.name},
        {"sceneFile", target_.sceneFile},
        {"selected", editor_->Selected()},
        {"tool", editor_->Tool() ? std::string(PieceCatalogue::Of(*editor_->Tool()).id)
                                 : std::string("select")},
        {"pan", {pan.x, pan.y}},
        {"undoSteps", editor_->History().Size() - 1},
        {"undo", editor_->CanUndo() ? editor_->History().UndoLabel() : ""},
        {"redo", editor_->CanRedo() ? editor_->History().RedoLabel() : ""},
        {"dirty", Dirty()},
        {"hasSolution", !solution_.is_null()},
        {"offer", offer_.has_value()},
        {"message", editor_->Message()}};
    // Indexed by the value of CheckState, so the words must stand in the enum's order, with one
    // for each state.
    static const char* const kChecks[] = {"none", "running", "proved", "failed"};
    editor["check"] = kChecks[static_cast<int>(check_)];
    nlohmann::json problems = nlohmann::json::array();
    for (const LevelProver::Problem& problem : problems_)
        problems.push_back({{"text", problem.text}, {"path", problem.path}});
    editor["problems"] = std::move(problems);
    nlohmann::json pieces = nlohmann::json::array();
    for (const Piece& piece : editor_->Document().Pieces())
        pieces.push_back(piece.path);
    editor["pieces"] = std::move(pieces);
    editor["cubes"] = editor_->Document().Cubes().size();
    state["editor"] = std::move(editor);
}

}  // namespace game
