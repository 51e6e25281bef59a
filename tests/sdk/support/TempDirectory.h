#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include <gtest/gtest.h>

namespace sdk::testing {

// A fresh folder per test under the system's temporary folder, removed with everything in it when
// the test ends. Named after the test so that a failed run's leftovers are easy to find.
class TempDirectory {
public:
    TempDirectory() {
        static std::atomic<int> counter{0};
        std::string name = "quarterturn-sdk";
        if (const ::testing::TestInfo* test =
                ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += std::string("-") + test->test_suite_name() + "-" + test->name();
        }
        name += "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        for (char& c : name)
            if (c == '/')
                c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace sdk::testing
