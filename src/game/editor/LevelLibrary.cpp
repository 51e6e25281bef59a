/*
 * Keeps levels on disk as pairs of JSON files, a scene and an optional solution, and passes them
 * between players as single bundle files in a second folder. Listing, reading and writing work
 * from the level's name, which is turned into the two paths, so the name is the only key and no
 * index is kept. Export joins a pair into one bundle; import checks the bundle's parts before it
 * writes a pair under a name not yet taken. Every save goes through the same write step, which
 * checks the name, makes the folder and replaces each file through AtomicFile.
 */
#include "game/editor/LevelLibrary.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/JsonFile.h"
#include "engine/assets/SceneWriter.h"
#include "engine/core/EngineContext.h"
#include "engine/core/RegularFile.h"
#include "engine/input/InputScript.h"
#include "toolkit/save/AtomicFile.h"
#include "toolkit/save/SaveProfiles.h"

namespace game {
namespace fs = std::filesystem;
namespace {

// The solution and bundle suffixes also end in ".json", so a test for the scene suffix alone
// matches all three kinds of file; List has to rule out the other two.
constexpr const char* kSceneSuffix = ".json";
constexpr const char* kSolutionSuffix = ".solution.json";
constexpr const char* kBundleSuffix = ".level.json";
// Written into each export and compared on import, so changing it makes bundles exported earlier
// unreadable.
constexpr const char* kBundleFormat = "quarterturn-level";

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test must come first: with a text shorter than the suffix the unsigned subtraction
    // would wrap round and substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

engine::Status MakeFolder(const std::string& folder) {
    std::error_code error;
    // Makes missing parent folders too, and a folder that already exists is no error, so callers
    // run this before each write without looking first.
    fs::create_directories(folder, error);
    if (error)
        return engine::Status::Error(folder + ": cannot make the folder (" + error.message() + ")");
    return {};
}

engine::Status WriteFile(const std::string& path, const std::string& text) {
    std::string error;
    if (!toolkit::AtomicFile::Write(path, text, error))
        return engine::Status::Error(error);
    return {};
}

// Checks that a solution is a list of input-file events.
engine::Status CheckSolution(const nlohmann::json& solution, const std::string& shownAs) {
    // The parsed script is thrown away; only the status matters, so a solution is accepted exactly
    // when the input script loader accepts it.
    engine::InputScript script;
    return engine::InputScript::LoadJson(solution, shownAs, script);
}

}  // namespace

// Only works out the two paths. The folders are made by the first write or export, and until then
// listing them gives an empty result.
LevelLibrary::LevelLibrary(std::string dataDir)
    : folder_((fs::path(dataDir) / "levels").string()),
      shared_((fs::path(dataDir) / "shared").string()) {}

LevelLibrary LevelLibrary::OfGame() {
    // Uses the running game's save profiles when there are any, and otherwise the default
    // directory, so the library can also be opened without them.
    toolkit::SaveProfiles* profiles = toolkit::SaveProfiles::Find();
    return LevelLibrary(profiles ? profiles->DataDirectory()
                                 : toolkit::SaveProfiles::DefaultDataDirectory());
}

std::string LevelLibrary::ScenePath(std::string_view name) const {
    return (fs::path(folder_) / (std::string(name) + kSceneSuffix)).string();
}

std::string LevelLibrary::SolutionPath(std::string_view name) const {
    return (fs::path(folder_) / (std::string(name) + kSolutionSuffix)).string();
}

// Returns an empty string for a good name, else the reason. Since dots and slashes are refused, a
// name is always one plain file name inside the folder, and "Maze.solution" cannot be a level
// whose scene file would be the solution of "Maze".
std::string LevelLibrary::NameProblem(std::string_view name) {
    if (name.empty() || name.size() > kLongestName)
        return "a level's name has 1 to " + std::to_string(kLongestName) + " characters";
    if (name.front() == ' ' || name.back() == ' ')
        return "a level's name does not start or end with a space";
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '_')
            return "a level's name holds only letters, digits, spaces, '-' and '_'";
    return {};
}

std::vector<LevelLibrary::Entry> LevelLibrary::List() const {
    std::vector<Entry> entries;
    std::error_code error;
    // The error_code forms don't throw: a folder that can't be opened ends the loop at once and
    // gives an empty list, and a failed step ends it with the entries found so far.
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::string file = it->path().filename().string();
        if (!EndsWith(file, kSceneSuffix) || EndsWith(file, kSolutionSuffix) ||
            EndsWith(file, kBundleSuffix) || !it->is_regular_file(error))
            continue;
        std::string name = file.substr(0, file.size() - std::string_view(kSceneSuffix).size());
        // A file put there by hand under a name that Write would refuse is left out of the list.
        if (!NameProblem(name).empty())
            continue;
        entries.push_back({name, engine::RegularFile::KindOf(SolutionPath(name)) ==
                                     engine::RegularFile::Kind::Regular});
    }
    // Directory iteration has no set order, so sorting keeps the list stable between calls.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

bool LevelLibrary::Has(std::string_view name) const {
    // Anything at the scene's path counts as taken, even if it is not a regular file, so a new
    // level never picks that name.
    return engine::RegularFile::KindOf(ScenePath(name)) != engine::RegularFile::Kind::Missing;
}

std::string LevelLibrary::FreeName(std::string_view base) const {
    std::string name(base);
    // Numbering starts at 2 because the bare name stands for the first: with "Maze" and "Maze 2"
    // present, the result is "Maze 3".
    for (int number = 2; Has(name); ++number)
        name = std::string(base) + " " + std::to_string(number);
    return name;
}

engine::Status LevelLibrary::Read(std::string_view name, nlohmann::json& scene,
                                  nlohmann::json& solution) const {
    std::string error;
    if (!engine::JsonFile::Read(ScenePath(name), scene, error))
        return engine::Status::Error(error);
    // Null tells callers that the level has no solution. Only a solution file that doesn't exist
    // counts as that; one that exists but can't be read or parsed fails the whole read, so
    // Duplicate and Export don't silently drop it.
    solution = nullptr;
    bool missing = false;
    nlohmann::json events;
    if (engine::JsonFile::Read(SolutionPath(name), events, error, &missing)) {
        solution = std::move(events);
    } else if (!missing) {
        return engine::Status::Error(error);
    }
    return {};
}

engine::Status LevelLibrary::Write(std::string_view name, const std::string& sceneText,
                                   const std::string& solutionText) const {
    // Every save passes here, so this check covers new, copied and imported levels alike.
    if (std::string problem = NameProblem(name); !problem.empty())
        return engine::Status::Error("\"" + std::string(name) + "\": " + problem);
    if (engine::Status status = MakeFolder(folder_); !status)
        return status;
    // The solution first: a scene without its proof is what an interrupted save leaves behind,
    // never a new scene with an old proof.
    if (!solutionText.empty())
        if (engine::Status status = WriteFile(SolutionPath(name), solutionText); !status)
            return status;
    return WriteFile(ScenePath(name), sceneText);
}

engine::Status LevelLibrary::Duplicate(std::string_view name, std::string& copy) const {
    nlohmann::json scene, solution;
    if (engine::Status status = Read(name, scene, solution); !status)
        return status;
    // Room for " copy" and a number after it.
    std::string base = std::string(name).substr(0, kLongestName - 8) + " copy";
    // Of the 8 characters kept free, " copy" takes 5 and the other 3 hold a number up to " 99". A
    // second copy of "Maze" becomes "Maze copy 2".
    copy = FreeName(base);
    return Write(copy, SceneText(scene),
                 solution.is_null() ? std::string() : SolutionText(solution));
}

engine::Status LevelLibrary::Delete(std::string_view name) const {
    std::error_code error;
    // The solution goes first, so if a removal fails the scene is still there, the level stays
    // listed and the delete can be tried again. Removing a file that doesn't exist is not an
    // error, so a level without a solution deletes normally.
    for (const std::string& path : {SolutionPath(name), ScenePath(name)}) {
        fs::remove(path, error);
        if (error)
            return engine::Status::Error(path + ": cannot delete (" + error.message() + ")");
    }
    return {};
}

engine::Status LevelLibrary::Export(std::string_view name, std::string& file) const {
    nlohmann::json scene, solution;
    if (engine::Status status = Read(name, scene, solution); !status)
        return status;
    if (engine::Status status = MakeFolder(shared_); !status)
        return status;
    // A level without a solution is exported with an empty array, which Import turns back into no
    // solution file.
    nlohmann::json bundle = {{"format", kBundleFormat},
                             {"version", kFormatVersion},
                             {"name", std::string(name)},
                             {"scene", std::move(scene)},
                             {"solution", solution.is_null() ? nlohmann::json::array() : solution}};
    file = (fs::path(shared_) / (std::string(name) + kBundleSuffix)).string();
    return WriteFile(file, bundle.dump(1) + "\n");
}

std::vector<std::string> LevelLibrary::Importable() const {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(shared_, error), end; !error && it != end; it.increment(error))
        if (EndsWith(it->path().filename().string(), kBundleSuffix) && it->is_regular_file(error))
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

engine::Status LevelLibrary::Import(const std::string& file, const SceneCheck& checkScene,
                                    std::string& name) const {
    nlohmann::json bundle;
    std::string error;
    if (!engine::JsonFile::Read(file, bundle, error))
        return engine::Status::Error(error);
    auto bad = [&file](const std::string& where, const std::string& what) {
        return engine::Status::Error(file + " " + where + ": " + what);
    };
    if (!bundle.is_object())
        return bad("", "expected a level file {\"format\": \"quarterturn-level\", ...}");
    if (bundle.value("format", std::string()) != kBundleFormat)
        return bad("/format", "expected \"quarterturn-level\"");
    // Later formats are refused rather than half read. The type is tested before get, and a
    // fraction such as 1.0 doesn't count as an integer.
    if (!bundle.contains("version") || !bundle["version"].is_number_integer() ||
        bundle["version"].get<int>() < 1 || bundle["version"].get<int>() > kFormatVersion)
        return bad("/version", "expected a version from 1 to " + std::to_string(kFormatVersion));
    if (!bundle.contains("name") || !bundle["name"].is_string())
        return bad("/name", "expected the level's name");
    std::string wanted = bundle["name"].get<std::string>();
    if (std::string problem = NameProblem(wanted); !problem.empty())
        return bad("/name", problem);
    if (!bundle.contains("scene"))
        return bad("/scene", "the level's scene is missing");
    // The caller supplies the scene check, and an empty one skips it.
    if (checkScene)
        if (engine::Status status = checkScene(bundle["scene"], file + " (its scene)"); !status)
            return status;
    // A bundle without a solution member is treated like one with an empty list.
    const nlohmann::json solution =
        bundle.contains("solution") ? bundle["solution"] : nlohmann::json::array();
    if (engine::Status status = CheckSolution(solution, file + " (its solution)"); !status)
        return status;
    // Set only once all the checks have passed. It may differ from the name in the bundle, since
    // an existing level is not overwritten, so the caller must use this one.
    name = FreeName(wanted);
    return Write(name, SceneText(bundle["scene"]),
                 solution.empty() ? std::string() : SolutionText(solution));
}

std::string LevelLibrary::SceneText(const nlohmann::json& scene) {
    // Without a running engine the writer gets a null registry, so scenes can also be written by
    // code that never starts one.
    const engine::ComponentRegistry* registry =
        engine::EngineContext::Exists() ? &engine::EngineContext::Get().Registry() : nullptr;
    return engine::SceneWriter(registry).Write(scene);
}

std::string LevelLibrary::SolutionText(const nlohmann::json& events) {
    // Null and anything else that isn't an array gives the same text as an empty list.
    if (!events.is_array() || events.empty())
        return "[]\n";
    // Time first, as people read a solution; the writer keeps that order.
    std::string text = "[\n";
    for (size_t i = 0; i < events.size(); ++i) {
        std::string line;
        if (events[i].is_object()) {
            // The line is built by hand because nlohmann::json keeps object keys sorted, which
            // would put "action" before "time". An event {"action": "tap", "time": 2} comes out as
            // {"time": 2, "action": "tap"}.
            for (const char* key : {"time", "action", "target", "screen", "pointer"})
                if (events[i].contains(key))
                    line += (line.empty() ? "" : ", ") + nlohmann::json(key).dump() + ": " +
                            events[i][key].dump();
            // Keys outside the fixed list follow in sorted order, so no member of an event is lost
            // when it is rewritten.
            for (auto it = events[i].begin(); it != events[i].end(); ++it)
                if (std::string_view key = it.key(); key != "time" && key != "action" &&
                                                     key != "target" && key != "screen" &&
                                                     key != "pointer")
                    line += ", " + nlohmann::json(it.key()).dump() + ": " + it.value().dump();
            line = "{" + line + "}";
        } else {
            line = events[i].dump();
        }
        text += "  " + line + (i + 1 < events.size() ? ",\n" : "\n");
    }
    return text + "]\n";
}

}  // namespace game
