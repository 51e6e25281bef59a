#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Reads the JSON files the game is given (scenes, templates, data assets, project.json, save
// profiles, input files) into documents, whatever the files hold: every failure of the JSON
// library comes back as one message "FILE: malformed JSON at line L, column C: why", never as an
// exception. Values may nest at most kMaxDepth lists and objects deep; deeper input is refused
// while it is read, so no deep document is ever built and nothing later recurses over one.
class JsonFile {
public:
    // Lists and objects inside one another, the outermost counting as 1. The deepest file we
    // ship nests 15; a scene's children nest two levels per generation.
    static constexpr int kMaxDepth = 64;

    // Parses `text`, which came from `file` (named in messages as given). On failure `out` is
    // left untouched.
    static bool Parse(std::string_view text, const std::string& file, nlohmann::json& out,
                      std::string& error, int maxDepth = kMaxDepth);

    // Checks `text` as Parse does and fails with the same message, but builds only its outline:
    // the root value with every list and object inside it left empty. A text the quick pass
    // cannot vouch for is read whole by the library, which says what is wrong with it; `whole`
    // then tells that `out` is the whole document.
    static bool ParseOutline(std::string_view text, const std::string& file, nlohmann::json& out,
                             std::string& error, bool& whole, int maxDepth = kMaxDepth);

    // Reads `file` (a regular file only, see RegularFile) and parses it. `missing`, when given,
    // tells a file that is not there from one that cannot be used.
    static bool Read(const std::string& file, nlohmann::json& out, std::string& error,
                     bool* missing = nullptr);
};

}  // namespace engine
