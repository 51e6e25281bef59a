/*
 * Runs the level editor on one level, in a window or headless. EditLevel points the command at the
 * editor scene and passes hooks to the shared runners: OpenLevel resolves the name and opens it in
 * the session before any scene loads. A headless run then steps frames in RunUntilSettled and ends
 * in SaveOnExit, which saves, finishes the check and gives the exit code. The hooks share no data
 * of their own; they meet in the one EditorSession.
 */
#include "app/EditRun.h"

#include <cstdio>

#include "app/HeadlessRun.h"
#include "app/PlayRun.h"
#include "engine/assets/Project.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelLibrary.h"

namespace app {
namespace {

// How long a headless edit runs on once its input file has run out, so that a play-test's
// celebration and the way back to the editor finish, seconds of game time.
constexpr double kSettleSeconds = 4.0;
// The most a headless edit runs, seconds of game time.
constexpr double kLongestEdit = 300.0;

// The level a command line's NAME|FILE means.
engine::Status TargetOf(engine::Engine& engine, const std::string& level, game::LevelTarget& out) {
    // The tests run from most to least specific. Anything with a slash or a .json ending is a
    // file, a build-list name wins over a player's level of the same name, and only what is left
    // must pass the library's naming rules.
    if (level.find('/') != std::string::npos || level.ends_with(".json")) {
        out = game::EditorSession::FileTarget(level);
        return {};
    }
    if (engine.GetProject().SceneIndex(level)) {
        out = game::EditorSession::ShippedTarget(level);
        return {};
    }
    if (std::string problem = game::LevelLibrary::NameProblem(level); !problem.empty())
        return engine::Status::Error("edit: \"" + level + "\": " + problem);
    out = game::EditorSession::LibraryTarget(level);
    return {};
}

engine::Status OpenLevel(engine::Engine& engine, const CommandLine& commandLine) {
    game::LevelTarget target;
    if (engine::Status status = TargetOf(engine, commandLine.editLevel, target); !status)
        return status;
    game::EditorSession& session = game::EditorSession::Require();
    if (engine::Status status = session.Open(target); !status)
        return status;
    // Done after Open, so the level is still read from where it was found and only the later
    // saving goes to the other file.
    if (!commandLine.outFile.empty())
        session.Retarget(game::EditorSession::FileTarget(commandLine.outFile));
    return {};
}

void RunUntilSettled(engine::Engine& engine, const CommandLine& commandLine) {
    // An explicit length replaces the settling logic altogether, even if the input has not run out
    // by then.
    if (commandLine.frames || commandLine.seconds) {
        engine.RunHeadlessFrames(FramesToRun(commandLine));
        return;
    }
    engine::Input* input = engine.GetSubsystem<engine::Input>();
    game::EditorSession* session = game::EditorSession::Find();
    // Game time at which the current quiet stretch began; negative while something is still going
    // on.
    double quietSince = -1.0;
    // Reaching the limit is not an error: the loop just ends and the level is saved as it stands.
    while (engine::Time::Now() < kLongestEdit) {
        engine.RunHeadlessFrame();
        // Settled: the input has run out and the editor shows the level again.
        bool busy = (input && input->ScriptPlaying()) || (session && session->PlayTesting()) ||
                    engine.Scenes().ActiveSceneName() != game::EditorSession::kEditorScene;
        if (busy) {
            quietSince = -1.0;
            continue;
        }
        if (quietSince < 0.0)
            quietSince = engine::Time::Now();
        // Quiet must be unbroken. If it begins at 12.0 s the run stops at the first frame at or
        // after 16.0 s, but a busy frame at 14.0 s starts the count again.
        if (engine::Time::Now() - quietSince >= kSettleSeconds)
            return;
    }
}

int SaveOnExit() {
    game::EditorSession* session = game::EditorSession::Find();
    if (!session || !session->HasLevel())
        return BadInput("edit: no level was open");
    // Saving comes before the check is finished, so a level whose proof fails is still written.
    if (engine::Status status = session->Save(); !status)
        return BadInput(status.Message());
    session->FinishCheck();
    std::printf("edit: wrote %s%s\n", session->Target().sceneFile.c_str(),
                session->Solution().is_null()
                    ? " (no solution yet)"
                    : (" and its solution " + session->Target().solutionFile).c_str());
    std::fflush(stdout);
    // A failed check counts only when there is a solution; a level without one exits with 0.
    return session->Check() == game::EditorSession::CheckState::Failed &&
                   !session->Solution().is_null()
               ? 1
               : 0;
}

}  // namespace

int EditLevel(const CommandLine& given) {
    // The hooks below refer to this local copy, so they must not be called after this function
    // returns.
    CommandLine commandLine = given;
    commandLine.scene = game::EditorSession::kEditorScene;
    auto prepare = [&commandLine](engine::Engine& engine) {
        return OpenLevel(engine, commandLine);
    };
    if (!commandLine.headless)
        return PlayInWindow(commandLine, prepare);
    HeadlessHooks hooks;
    hooks.prepare = prepare;
    hooks.run = [&commandLine](engine::Engine& engine) { RunUntilSettled(engine, commandLine); };
    hooks.finish = [](engine::Engine&) { return SaveOnExit(); };
    return RunScene(commandLine, hooks);
}

}  // namespace app
