/*
 * Runs one level proof at a time in a child process and turns the JSON lines it prints into an
 * outcome. Start spawns the child with its standard output on a pipe and leaves either a live pid
 * or a reason for the failure. Poll, without blocking, or Wait, blocking, gathers the output in
 * text_ until the pipe closes, then Finish parses it, reaps the child and resets the state. Each
 * outcome is handed out once; after that both return nothing until the next Start.
 */
#include "app/ProcessProver.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#define QT_PROVER_PROCESSES 1
extern char** environ;
#endif

namespace app {

std::unique_ptr<game::LevelProver> ProcessProver::Make(std::string assetsDir) {
#ifdef QT_PROVER_PROCESSES
    // The running executable itself, by the name the system gives it, is started for each
    // proof: nothing is looked up until a level is saved, and a build replaced on the disk
    // meanwhile is not the one that proves it.
    return std::make_unique<ProcessProver>("/proc/self/exe", std::move(assetsDir));
#else
    (void)assetsDir;
    return nullptr;
#endif
}

ProcessProver::ProcessProver(std::string program, std::string assetsDir)
    : program_(std::move(program)), assetsDir_(std::move(assetsDir)) {}

ProcessProver::~ProcessProver() {
    Stop();
}

void ProcessProver::Stop() {
#ifdef QT_PROVER_PROCESSES
    // The guard matters: kill with -1 or 0 would signal many processes instead of one child.
    // Waiting after the signal keeps the ended child from staying a zombie.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0)
        ::close(output_);
#endif
    pid_ = -1;
    output_ = -1;
    text_.clear();
    unstarted_.clear();
}

void ProcessProver::Start(const Request& request) {
    // A proof still running is abandoned here, so its output cannot mix with the new one's.
    Stop();
#ifdef QT_PROVER_PROCESSES
    std::vector<std::string> args = {
        program_, "validate",   request.sceneFile, "--solution", request.solutionFile,
        "--name", request.name, "--json",          "--assets",   assetsDir_};
    // These pointers refer to the strings in args, which must stay alive and unchanged until the
    // spawn; the list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int ends[2];
    if (::pipe(ends) != 0) {
        unstarted_ = std::string("no pipe for its output: ") + std::strerror(errno);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: the write end becomes standard output before
    // both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    posix_spawn_file_actions_addclose(&actions, ends[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int failed = ::posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next, because read would never report the end of output
    // while it stayed open.
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    // posix_spawn returns its error number, so that value is used here and not errno.
    if (failed != 0) {
        ::close(ends[0]);
        unstarted_ = program_ + ": " + std::strerror(failed);
        return;
    }
    pid_ = pid;
    output_ = ends[0];
    ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
#else
    (void)request;
    unstarted_ = "this build cannot start processes";
#endif
}

game::LevelProver::Outcome ProcessProver::Unstarted() {
    Outcome outcome;
    outcome.problems.push_back({"the proof could not be started (" + unstarted_ + ")", {}});
    unstarted_.clear();
    return outcome;
}

bool ProcessProver::Drain(bool block) {
#ifdef QT_PROVER_PROCESSES
    if (output_ < 0)
        return true;
    if (block)
        ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) & ~O_NONBLOCK);
    char buffer[4096];
    while (true) {
        ssize_t count = ::read(output_, buffer, sizeof buffer);
        if (count > 0) {
            text_.append(buffer, static_cast<size_t>(count));
            continue;
        }
        // Zero means every write end is closed. On the non-blocking pipe, -1 is the usual answer
        // while the child is still working, and what was read so far stays in text_.
        return count == 0;  // end of output; otherwise nothing more yet
    }
#else
    (void)block;
    return true;
#endif
}

game::LevelProver::Outcome ProcessProver::Finish() {
    Outcome outcome;
    bool ended = false;
    size_t begin = 0;
    // Only lines ended by a newline are parsed. With {"problem":"a"} first, the newline is at 15,
    // so the next line begins at 16.
    for (size_t end; (end = text_.find('\n', begin)) != std::string::npos; begin = end + 1) {
        // With exceptions off, malformed text yields a discarded value, which is not an object and
        // is skipped.
        nlohmann::json line =
            nlohmann::json::parse(text_.substr(begin, end - begin), nullptr, false);
        if (!line.is_object())
            continue;
        if (line.contains("problem") && line["problem"].is_string())
            outcome.problems.push_back(
                {line["problem"].get<std::string>(), line.value("path", std::string())});
        if (line.contains("proved") && line["proved"].is_boolean()) {
            ended = true;
            outcome.proved = line["proved"].get<bool>();
            outcome.goalSeconds = line.value("goalSeconds", 0.0);
        }
    }
    // A child that died early may have reported problems but no verdict; it counts as not proved.
    if (!ended) {
        outcome.proved = false;
        outcome.problems.push_back({"the proof ended without an outcome", {}});
    }
#ifdef QT_PROVER_PROCESSES
    if (pid_ > 0)
        ::waitpid(pid_, nullptr, 0);
    if (output_ >= 0)
        ::close(output_);
#endif
    pid_ = -1;
    output_ = -1;
    text_.clear();
    return outcome;
}

std::optional<game::LevelProver::Outcome> ProcessProver::Poll() {
    // Checked before pid_, since a failed start leaves no pid and its reason would otherwise never
    // be delivered.
    if (!unstarted_.empty())
        return Unstarted();
    if (pid_ <= 0 || !Drain(false))
        return std::nullopt;
    return Finish();
}

std::optional<game::LevelProver::Outcome> ProcessProver::Wait() {
    if (!unstarted_.empty())
        return Unstarted();
    if (pid_ <= 0)
        return std::nullopt;
    Drain(true);
    return Finish();
}

}  // namespace app
