// A file is read whole in as few calls as its size allows, and a file that says it is empty but
// is not (one the system makes up as it is read) is read whole all the same.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/RegularFile.h"
#include "support/TempAssets.h"

namespace {

TEST(RegularFileTest, ReadsTheWholeFileWhateverItsSizeSays) {
    test::TempAssets folder;
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"a level's size", std::string(4000, 'a') + "\n"},
        {"past the first small read", std::string(70000, 'b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Dir() + "/file.json";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        std::string bytes = "left over", error;
        ASSERT_EQ(engine::RegularFile::Read(path, bytes, error), engine::RegularFile::Outcome::Read)
            << error;
        EXPECT_EQ(bytes, c.content);
    }
    // The system's own account of this process says it is empty and is not.
    const std::string status = "/proc/self/status";
    if (std::filesystem::exists(status) && std::filesystem::file_size(status) == 0) {
        std::string bytes, error;
        ASSERT_EQ(engine::RegularFile::Read(status, bytes, error),
                  engine::RegularFile::Outcome::Read)
            << error;
        EXPECT_NE(bytes.find("Name:"), std::string::npos);
        EXPECT_EQ(bytes.back(), '\n');
    }
}

TEST(RegularFileTest, ReadsOnlyTheStartWhenAskedAndSaysTheWholeSize) {
    test::TempAssets folder;
    const std::string path = folder.Dir() + "/sound.wav";
    std::ofstream(path, std::ios::binary) << std::string(1000, 'w');
    std::string bytes, error;
    size_t size = 0;
    ASSERT_EQ(engine::RegularFile::ReadStart(path, 100, bytes, size, error),
              engine::RegularFile::Outcome::Read)
        << error;
    EXPECT_EQ(bytes, std::string(100, 'w'));
    EXPECT_EQ(size, 1000u);
}

}  // namespace
