/*
 * Makes a uniquely named folder under the system's temporary path, fills it with text files on
 * request and deletes the tree on destruction.
 */
#include "support/TempAssets.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace test {

TempAssets::TempAssets() {
    static std::atomic<int> counter{0};
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quarterturn-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so leftovers under the same name are cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    dir_ = dir.string();
}

TempAssets::~TempAssets() {
    // The error code overload reports failure without throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempAssets::Write(const std::string& relativePath, const std::string& text) const {
    std::filesystem::path file = std::filesystem::path(dir_) / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace test
