/*
 * Reads a whole file into one string, byte for byte, through its stream buffer.
 */
#include "support/FileText.h"

#include <fstream>
#include <sstream>

namespace test {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace test
