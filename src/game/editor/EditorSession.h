#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Status.h"
#include "engine/core/Subsystem.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/LevelProver.h"
#include "game/editor/PlayTestRecorder.h"

namespace game {

// Where a level being edited is read from and saved to.
struct LevelTarget {
    // How the level is named and played: a name of the build list ("Level3") or of the
    // player's own levels ("Castle").
    std::string name;
    std::string sceneFile;
    std::string solutionFile;
    // A level of the game's build list (assets/scenes), not one of the player's own.
    bool shipped = false;
    // A level of the player's own levels folder (LevelLibrary).
    bool inLibrary = false;
};

// The editing of one level across the scenes it passes through: the editor scene shows it, a
// play-test replaces that scene with the level itself, and back in the editor everything is as
// it was (the level, its undo history, the tool, the selection, the view). Holds the level's
// target files, its solution, the run a play-test recorded until the author keeps or drops it,
// and the proof of the last save. One lives for the whole run once the editor has been opened;
// owned by the Engine as a subsystem; main thread only.
class EditorSession : public engine::Subsystem {
public:
    // The scene that shows the editor.
    static constexpr const char* kEditorScene = "Editor";
    enum class CheckState { None, Running, Proved, Failed };

    static EditorSession* Find();
    static EditorSession& Require();

    // The targets a level can have: one of the player's own, a shipped level (saved back into
    // the assets folder), a file anywhere (its solution beside it as NAME.solution.json).
    static LevelTarget LibraryTarget(std::string_view name);
    static LevelTarget ShippedTarget(std::string_view name);
    static LevelTarget FileTarget(const std::string& sceneFile);

    // Opens the level at `target` (its scene file and solution); a target with no scene file
    // yet opens a new level. A scene that cannot be read is one message and opens nothing.
    engine::Status Open(LevelTarget target);
    // Saves to another place from now on (`quarterturn edit ... --out FILE`).
    void Retarget(LevelTarget target) { target_ = std::move(target); }
    bool HasLevel() const { return editor_ != nullptr; }
    LevelEditor& Editor() { return *editor_; }
    const LevelTarget& Target() const { return target_; }
    // Where the view looks, kept across play-tests: an offset from the level's start view,
    // world units.
    glm::vec2 pan{0.0f};

    // The level's solution (input-file events), or null when it has none yet.
    const nlohmann::json& Solution() const { return solution_; }
    // Whether anything needs saving: the level or its solution changed since the last save.
    bool Dirty() const;

    // Writes the level and its solution to the target, then starts proving it (the proof's
    // outcome comes later: Check()).
    engine::Status Save();
    CheckState Check() const { return check_; }
    const std::vector<LevelProver::Problem>& Problems() const { return problems_; }
    // Counts every change of the check and its findings, so a view knows when to show them anew.
    uint64_t CheckRevision() const { return checkRevision_; }
    void SetProver(std::unique_ptr<LevelProver> prover) { prover_ = std::move(prover); }
    LevelProver* Prover() const { return prover_.get(); }
    // Waits for a proof under way (headless editing ends with its outcome).
    void FinishCheck();

    // Plays the level from its start, recording the taps; the goal and the way back return
    // here.
    void PlayTest();
    bool PlayTesting() const { return playTesting_; }
    // Back to the editor scene at the end of the play-test's level (after its fade).
    void ReturnToEditor();
    // The run a play-test ended at the gate with, waiting for the author: keep it as the
    // level's solution, or drop it.
    bool HasOffer() const { return offer_.has_value(); }
    double OfferSeconds() const { return offerSeconds_; }
    void KeepOffer();
    void DropOffer();

    // Leaves the editor for `leaveTo` (the level select unless told); the level stays open.
    void Leave();
    std::string leaveTo = "LevelSelect";
    // Asks for the editor scene (through the fade).
    static void ShowEditor();

    void EndFrame() override;
    void DumpState(nlohmann::json& state) const override;

    // The level as the play-test and the editor's picture show it: its look pinned to the
    // preset it has in the catalogue, since a level played outside the catalogue has no place
    // in it.
    nlohmann::json PlayScene() const;

private:
    void TakeOutcome(const LevelProver::Outcome& outcome);
    void GoalReached(double seconds);

    LevelTarget target_;
    std::unique_ptr<LevelEditor> editor_;
    nlohmann::json solution_;
    bool solutionDirty_ = false;
    std::optional<nlohmann::json> offer_;
    double offerSeconds_ = 0.0;
    PlayTestRecorder recorder_;
    bool playTesting_ = false;
    std::unique_ptr<LevelProver> prover_;
    CheckState check_ = CheckState::None;
    std::vector<LevelProver::Problem> problems_;
    uint64_t checkRevision_ = 0;
};

}  // namespace game
