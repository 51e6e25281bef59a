// A run's own folder: made fresh under the system's temporary folder, and gone with whatever the
// run put in it, without following a link out of it.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/TemporaryFolder.h"
#include "support/TempAssets.h"

namespace {

namespace fs = std::filesystem;

// Sets TMPDIR for one test and puts back what was there.
class TemporaryVariable {
public:
    explicit TemporaryVariable(const std::string& value) {
        // The old value is copied into a string before setenv, which may overwrite the text that
        // getenv points to.
        if (const char* was = std::getenv("TMPDIR"))
            was_ = was;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TemporaryVariable() {
        if (was_)
            ::setenv("TMPDIR", was_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    // Empty when TMPDIR was not set, so that the destructor removes the variable instead of
    // leaving it set to an empty string.
    std::optional<std::string> was_;
};

TEST(TemporaryFolderTest, IsMadeEmptyAndPrivateUnderTheSystemsTemporaryFolder) {
    test::TempAssets scratch;
    struct Case {
        const char* name;
        std::string variable;
        std::string expectedParent;
    };
    // The first two cases must give the same parent, with or without the slash. In the last two
    // TMPDIR cannot hold a folder, and /tmp is expected in its place.
    const Case cases[] = {
        {"TMPDIR names a folder", scratch.Dir(), scratch.Dir()},
        {"with a trailing slash", scratch.Dir() + "/", scratch.Dir()},
        {"TMPDIR names no folder", scratch.Dir() + "/missing", "/tmp"},
        {"TMPDIR names a file", scratch.Dir() + "/file", "/tmp"},
    };
    // Written before the loop, or the last case would name something missing and only repeat the
    // one before it.
    std::ofstream(scratch.Dir() + "/file") << "not a folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the folder, so TMPDIR is already changed when the folder is made and is
        // put back only after the folder is destroyed.
        TemporaryVariable variable(c.variable);
        app::TemporaryFolder folder;
        ASSERT_TRUE(folder.Make("quarterturn-test"));
        // A copy, because the folder's own path is expected to be empty after Remove, while the
        // check that nothing is left on disk still needs it.
        const fs::path path = folder.Path();
        EXPECT_EQ(path.parent_path(), fs::path(c.expectedParent));
        EXPECT_EQ(path.filename().string().rfind("quarterturn-test-", 0), 0u);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask drops the file type bits from the mode. What is left, 0700, lets the owner
        // read, write and enter, and gives group and others nothing.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(fs::is_empty(path));
        EXPECT_TRUE(folder.Remove());
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(folder.Path().empty());
    }
}

TEST(TemporaryFolderTest, GoesWithFilesAndFoldersInItButNotWhatALinkInItPointsAt) {
    test::TempAssets scratch;
    const fs::path outside = fs::path(scratch.Dir()) / "outside";
    fs::create_directories(outside / "inner");
    std::ofstream(outside / "keep.json") << "{}";
    std::ofstream(outside / "inner" / "keep.json") << "{}";
    // Kept outside the block below: the folder is never removed by a call there, so its destructor
    // has to do it, and the path is needed afterwards.
    fs::path made;
    {
        TemporaryVariable variable(scratch.Dir());
        app::TemporaryFolder folder;
        ASSERT_TRUE(folder.Make("quarterturn-test"));
        made = folder.Path();
        // What a run can leave: saves, a queue, the editor's folders of levels, links.
        std::ofstream(made / "profile-1.json") << "{}";
        std::ofstream(made / "analytics-events.jsonl") << "{}\n";
        fs::create_directories(made / "levels" / "deeper");
        std::ofstream(made / "levels" / "Mine.json") << "{}";
        std::ofstream(made / "levels" / "deeper" / "Mine.solution.json") << "[]";
        fs::create_directories(made / "shared");
        fs::create_directory_symlink(outside, made / "link-to-folder");
        fs::create_symlink(outside / "keep.json", made / "link-to-file");
        // A link two folders down as well, so that links have to be left unfollowed at every depth
        // and not only at the top.
        fs::create_directory_symlink(outside, made / "levels" / "deeper" / "link");
    }
    // Asks about the entry itself without following it, so that even a broken link left under this
    // name would count as still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(made)));
    EXPECT_TRUE(fs::exists(outside / "keep.json"));
    EXPECT_TRUE(fs::exists(outside / "inner" / "keep.json"));
}

}  // namespace
