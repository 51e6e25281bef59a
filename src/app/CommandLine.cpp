/*
 * Turns the program's arguments into a CommandLine, or into an error Status that says what was
 * wrong. An optional first word picks the mode, which then decides whether bare words and some
 * flags are accepted. One pass over the remaining arguments stores each value as it is read, with
 * small helpers checking numbers and sizes. Rules that join several flags are checked after the
 * pass, because flags may come in any order. The usage text is kept here too, beside the parser it
 * describes.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace app {
namespace {

// Accepts the text only when the number uses all of it: "12x" stops at the x and is refused, as
// are an empty text, a leading space or plus sign, and a value too large for int. "12x" still
// leaves 12 in out, so callers must look at the result first.
bool ParseInt(const std::string& text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// stod throws when there is no number or it is out of range, and the catch turns that into false.
// "5s" fails because only one of its two characters is used. "inf" and "nan" do pass, so callers
// must check the range themselves.
bool ParseDouble(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Splits at the first x: "1170x540" gives 1170 and 540, while "10x20x30" fails because "20x30" is
// not a whole number. Each side must be 1 to 16384. The width may already be written when the
// height is refused.
bool ParseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// Builds messages of one shape, for example: --profile: expected a profile number 1..99, got "0".
engine::Status Bad(const std::string& flag, const std::string& expected, const std::string& got) {
    return engine::Status::Error(flag + ": expected " + expected + ", got \"" + got + "\"");
}

}  // namespace

// The arguments must not include the program's own name, since args[0] is compared with the mode
// words. On an error, out keeps whatever was stored before the bad argument.
engine::Status ParseCommandLine(const std::vector<std::string>& args, CommandLine& out) {
    size_t i = 0;
    if (!args.empty()) {
        if (args[0] == "run") {
            out.mode = CommandLine::Mode::Run;
            i = 1;
        } else if (args[0] == "validate") {
            out.mode = CommandLine::Mode::Validate;
            i = 1;
        } else if (args[0] == "edit") {
            out.mode = CommandLine::Mode::Edit;
            i = 1;
        }
    }
    for (; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Returns at once, so the closing checks are skipped and "run --help" works without a
        // scene.
        if (flag == "--help" || flag == "-h") {
            out.mode = CommandLine::Mode::Help;
            return {};
        }
        if (flag == "--headless") {
            out.headless = true;
            continue;
        }
        if (flag == "--log-frames") {
            out.logFrameNumbers = true;
            continue;
        }
        // The mode is already settled here, because its word can only come first. In other modes
        // the flag falls through and is refused below.
        if (flag == "--json" && out.mode == CommandLine::Mode::Validate) {
            out.jsonReport = true;
            continue;
        }
        // The level an edit or a validation is about comes first, without a flag.
        if (flag.rfind("--", 0) != 0 && out.mode == CommandLine::Mode::Edit &&
            out.editLevel.empty()) {
            // Only the first bare word lands here. A second one finds the level already set and is
            // refused as unexpected.
            out.editLevel = flag;
            continue;
        }
        if (flag.rfind("--", 0) != 0 && out.mode == CommandLine::Mode::Validate &&
            out.levelFile.empty()) {
            out.levelFile = flag;
            continue;
        }
        if (flag.rfind("--", 0) != 0)
            return engine::Status::Error("unexpected argument \"" + flag + "\"");
        // From here on every flag takes a value, so this check comes before the name is looked up:
        // an unknown flag at the very end is reported as needing a value.
        if (i + 1 >= args.size())
            return engine::Status::Error(flag + ": needs a value");
        // The next argument is taken as it stands, even when it starts with a dash, which is what
        // lets "--clock-offset -3600" work.
        const std::string& value = args[++i];
        int number = 0;
        double real = 0;
        if (flag == "--assets") {
            out.assetsDir = value;
        } else if (flag == "--data-dir") {
            out.dataDir = value;
        } else if (flag == "--profile") {
            if (!ParseInt(value, number) || number < 1 || number > 99)
                return Bad(flag, "a profile number 1..99", value);
            out.profile = number;
        } else if (flag == "--ads") {
            // The mode parsers return an empty string on success, otherwise a message that is
            // passed on unchanged.
            if (std::string error = sdk::ads::ParseAdNetworkMode(value, out.adsMode);
                !error.empty())
                return engine::Status::Error(error);
        } else if (flag == "--analytics") {
            if (std::string error = sdk::analytics::ParseAnalyticsMode(value, out.analyticsMode);
                !error.empty())
                return engine::Status::Error(error);
        } else if (flag == "--level") {
            if (!ParseInt(value, number) || number < 1)
                return Bad(flag, "a level number", value);
            out.level = number;
        } else if (flag == "--window") {
            if (!ParseSize(value, out.windowWidth, out.windowHeight))
                return Bad(flag, "a size like 1170x540", value);
        } else if (flag == "--scene") {
            out.scene = value;
        } else if (flag == "--frames") {
            if (!ParseInt(value, number) || number < 0)
                return Bad(flag, "a whole number of frames", value);
            out.frames = number;
        } else if (flag == "--seconds") {
            // Written as !(real >= 0) so that nan is refused too, since every comparison with nan
            // is false. The upper limit also stops inf.
            if (!ParseDouble(value, real) || !(real >= 0) || real > 1e6)
                return Bad(flag, "a number of seconds", value);
            out.seconds = real;
        } else if (flag == "--input") {
            out.inputFile = value;
        } else if (flag == "--log") {
            out.logFile = value;
        } else if (flag == "--dump-state") {
            out.dumpStateFile = value;
        } else if (flag == "--screenshot") {
            out.screenshotFile = value;
        } else if (flag == "--clock-offset") {
            // The sign is free, but the size is limited to 1e9 either way. The negated test
            // refuses nan as well.
            if (!ParseDouble(value, real) || !(std::fabs(real) <= 1e9))
                return Bad(flag, "a number of seconds", value);
            out.clockOffsetSeconds = real;
        } else if (flag == "--out" && out.mode == CommandLine::Mode::Edit) {
            // This flag and the next two belong to one mode. In another mode they reach the last
            // branch and are reported as unknown.
            out.outFile = value;
        } else if (flag == "--solution" && out.mode == CommandLine::Mode::Validate) {
            out.solutionFile = value;
        } else if (flag == "--name" && out.mode == CommandLine::Mode::Validate) {
            out.levelName = value;
        } else if (flag == "--size") {
            if (!ParseSize(value, out.screenshotWidth, out.screenshotHeight))
                return Bad(flag, "a size like 1170x540", value);
        } else {
            return engine::Status::Error("unknown flag " + flag);
        }
    }
    if (out.mode == CommandLine::Mode::Run) {
        if (out.scene.empty())
            return engine::Status::Error("run: --scene NAME|FILE is required");
        if (out.frames && out.seconds)
            return engine::Status::Error("run: give --frames or --seconds, not both");
    }
    if (out.mode == CommandLine::Mode::Edit) {
        if (out.editLevel.empty())
            return engine::Status::Error("edit: NAME|FILE is required");
        if (out.frames && out.seconds)
            return engine::Status::Error("edit: give --frames or --seconds, not both");
        // A headless edit has no window to tap in, so its taps must come from a file.
        if (out.headless && out.inputFile.empty())
            return engine::Status::Error("edit --headless: --input FILE is required");
    }
    // Both flags describe one level, so they mean nothing when validate runs over the whole game.
    // --json is allowed without a FILE.
    if (out.mode == CommandLine::Mode::Validate && out.levelFile.empty() &&
        (!out.solutionFile.empty() || !out.levelName.empty()))
        return engine::Status::Error("validate: --solution and --name need a level FILE");
    return {};
}

std::string UsageText() {
    // A raw string, printed exactly as laid out here. The text must not contain a closing bracket
    // directly followed by a double quote, which would end it early. A flag added to the parser
    // needs its line here by hand.
    return R"(Quarterturn: a side-view puzzle game where every tap moves all the characters at once.

usage:
  quarterturn [--level N] [--window WxH] [--data-dir DIR] [--profile N] [--ads MODE]
      plays the game in a window, from the boot scene (or straight into level N)
  quarterturn run --headless --scene NAME|FILE [--frames N | --seconds S] [--input FILE]
                  [--log FILE] [--dump-state FILE] [--size WxH] [--screenshot FILE]
      runs a scene without a window: a deterministic frame sequence
  quarterturn validate [FILE [--solution FILE] [--name NAME] [--json]]
      loads every scene and template and replays every level's solution; with a level
      FILE, proves that one level fair (its solution: FILE's NAME.solution.json unless given)
  quarterturn edit NAME|FILE [--out FILE] [--window WxH]
      opens the level editor on a level of the game, one of your own levels or a scene file
      (a new level when there is none); saving writes it back, or to --out
  quarterturn edit NAME|FILE --headless --input FILE [--out FILE] [--seconds S] [--size WxH]
      drives the editor with an input file (taps on the palette and the level) and writes
      the level (and its solution, when it has one) on exit

common flags:
  --assets DIR     the assets folder (default: the game's own)
  --data-dir DIR   where save profiles and the analytics queue live
  --profile N      the save profile to use (default 1)
  --ads MODE       the advert network's behaviour: fill, fail-load, fail-open or off
  --clock-offset S the device clock runs S seconds ahead (negative: behind), e.g. to see the
                   advert interval pass without waiting
  --log-frames     each line of the --log file starts with its frame number ("[frame 12] ")
  --analytics MODE the analytics service's behaviour: on, fail-init or fail-consent

exit codes: 0 success, 1 a check failed, 2 bad input
)";
}

}  // namespace app
