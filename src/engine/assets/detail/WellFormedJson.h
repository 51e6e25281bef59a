#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::assets_detail {

// The quick way a game file becomes a document: one pass over the text straight into the
// values, without the JSON library's token buffers. It reads only text that is plainly well
// formed (RFC 8259, UTF-8, at most `maxDepth` lists and objects deep) and builds exactly the
// document the library would: the same value types (a non-negative integer is unsigned, a
// negative one signed, one too large for either a double), the last of repeated keys kept.
// Anything else it refuses with false, leaving `out` in an unspecified state, and the caller
// asks the library, which says what is wrong and where (JsonFile). Refusing a text the library
// would read only costs time.
bool ReadWellFormedJson(std::string_view text, nlohmann::json& out, int maxDepth);

// The same check of the whole text, refusing exactly what ReadWellFormedJson refuses, but only
// the document's outline is built: the root value as ReadWellFormedJson would build it, except
// that every list and object inside it is left empty. For a look at a file's top-level keys (a
// template's name) at a fraction of the cost of its whole document.
bool ReadWellFormedJsonOutline(std::string_view text, nlohmann::json& out, int maxDepth);

}  // namespace engine::assets_detail
