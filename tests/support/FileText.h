#pragma once

#include <filesystem>
#include <string>

namespace test {

// The whole of a file's bytes, as written; empty when the file cannot be opened.
std::string FileText(const std::filesystem::path& file);

}  // namespace test
