// Quarterturn's entry point: reads the command line and plays, runs a scene, or validates.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EditRun.h"
#include "app/HeadlessRun.h"
#include "app/PlayRun.h"
#include "app/Validate.h"

int main(int argc, char** argv) {
    // Skips argv[0], so `quarterturn --help` hands the parser just {"--help"}.
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine commandLine;
    // A command line that fails to parse ends here, so the switch below sees only a mode that was
    // parsed.
    if (engine::Status status = app::ParseCommandLine(args, commandLine); !status)
        return app::BadInput(status.Message() + " (see quarterturn --help)");
    // Must come before the switch, since the handlers get commandLine as it stands when they are
    // called.
    commandLine.endsProcess = true;
    switch (commandLine.mode) {
        case app::CommandLine::Mode::Help:
            std::fputs(app::UsageText().c_str(), stdout);
            return 0;
        case app::CommandLine::Mode::Run:
            // Headless is looked at only for Run; Play below goes to PlayInWindow whatever the
            // flag says.
            return commandLine.headless ? app::RunScene(commandLine)
                                        : app::PlayInWindow(commandLine);
        case app::CommandLine::Mode::Play:
            return app::PlayInWindow(commandLine);
        case app::CommandLine::Mode::Validate:
            return commandLine.levelFile.empty() ? app::Validate(commandLine)
                                                 : app::ValidateLevelFile(commandLine);
        case app::CommandLine::Mode::Edit:
            return app::EditLevel(commandLine);
    }
    // Reached only when mode matches no case, as each case returns.
    return 0;
}
