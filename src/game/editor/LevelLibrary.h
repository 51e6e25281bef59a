#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Status.h"

namespace game {

// The player's own levels: a folder "levels" in the data directory holding, per level NAME,
// its scene "NAME.json" (the game's scene format) and its solution "NAME.solution.json" (the
// input-file format). A level travels as one file, "NAME.level.json":
//   {"format": "quarterturn-level", "version": 1, "name": NAME, "scene": {...}, "solution": [...]}
// Exported files are written into the folder "shared" beside "levels", where the game also looks
// for files to import. Every write goes through a temporary file (toolkit::AtomicFile), and a
// failed operation changes nothing; each failure is one message naming the file. Names are
// 1 to kLongestName letters, digits, spaces, '-' and '_'. Main thread only.
class LevelLibrary {
public:
    static constexpr size_t kLongestName = 40;
    static constexpr int kFormatVersion = 1;

    // One level of the folder.
    struct Entry {
        std::string name;
        bool hasSolution = false;
    };

    explicit LevelLibrary(std::string dataDir);
    // The library of the running game's data directory (the save profiles').
    static LevelLibrary OfGame();

    const std::string& Folder() const { return folder_; }
    const std::string& SharedFolder() const { return shared_; }
    std::string ScenePath(std::string_view name) const;
    std::string SolutionPath(std::string_view name) const;

    // The levels, by name; an unreadable folder lists nothing.
    std::vector<Entry> List() const;
    bool Has(std::string_view name) const;
    // A name not yet taken: `base`, or `base` with a number after it.
    std::string FreeName(std::string_view base) const;
    // Whether a name can be a level's; the problem in words otherwise.
    static std::string NameProblem(std::string_view name);

    // Reads a level; `solution` is null when it has none. The error names the file.
    engine::Status Read(std::string_view name, nlohmann::json& scene,
                        nlohmann::json& solution) const;
    // Writes a level's scene text and, when `solutionText` is not empty, its solution.
    engine::Status Write(std::string_view name, const std::string& sceneText,
                         const std::string& solutionText) const;
    // Copies a level under a new free name, which `copy` receives.
    engine::Status Duplicate(std::string_view name, std::string& copy) const;
    engine::Status Delete(std::string_view name) const;
    // Writes the level as one file into the shared folder; `file` receives its path.
    engine::Status Export(std::string_view name, std::string& file) const;
    // The level files waiting in the shared folder, paths in name order.
    std::vector<std::string> Importable() const;
    // Reads a level file and, when `checkScene` passes its scene, adds it under a free name
    // (which `name` receives). A bad file changes nothing and gives one message naming it.
    using SceneCheck =
        std::function<engine::Status(const nlohmann::json& scene, const std::string& shownAs)>;
    engine::Status Import(const std::string& file, const SceneCheck& checkScene,
                          std::string& name) const;

    // The text of a scene as level files hold it (engine::SceneWriter, with the running engine's
    // field order when there is one).
    static std::string SceneText(const nlohmann::json& scene);
    // The text of a solution as its file holds it: one event per line.
    static std::string SolutionText(const nlohmann::json& events);

private:
    std::string folder_;
    std::string shared_;
};

}  // namespace game
