/*
 * Tests the event queue file by itself: appending lines, staying under a byte cap, repairing a cut
 * last line and finding the sequence number to go on from. MakeFile only builds the object; the
 * file is dealt with by Open or by the first Append. Problems come back through a callback into
 * reports_, so a test can check what is on disk as well as how often a problem was reported.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/analytics/EventFile.h"
#include "sdk/support/TempDirectory.h"

namespace sdk::analytics {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Binary mode keeps line ends as they are, so sizes and contents compare exactly. A missing file
// reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the next line of a test sees the
// full content. It makes no folders; callers create the parent first.
void WriteAll(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Text after the last newline counts as a line too, but a final newline adds no empty one: "a\nb"
// and "a\nb\n" both give a and b.
std::vector<std::string> Lines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One event line of `padding` extra bytes.
std::string EventLine(int sequence, std::size_t padding = 0) {
    // Keys come out sorted, so EventLine(1) is {"pad":"","seq":1}, 18 bytes, or 19 in the file
    // with its newline. Each byte of padding adds one.
    return nlohmann::json{{"seq", sequence}, {"pad", std::string(padding, 'x')}}.dump();
}

class EventFileTest : public ::testing::Test {
protected:
    EventFile MakeFile(std::size_t capBytes = 256 * 1024) {
        return EventFile(path_, capBytes,
                         [this](std::string line) { reports_.push_back(std::move(line)); });
    }

    testing::TempDirectory folder_;
    // Initialised from folder_, which therefore has to be declared before it. The data folder
    // isn't created here, so EventFile must make it.
    std::filesystem::path path_ = folder_.Path() / "data" / "events.jsonl";
    std::vector<std::string> reports_;
};

TEST_F(EventFileTest, AppendsOneFlushedLinePerEventIntoANewFolder) {
    EventFile file = MakeFile();
    EXPECT_TRUE(file.Append(EventLine(1)));
    // Readable by another reader straight away: nothing waits in a buffer.
    EXPECT_EQ(ReadAll(path_), EventLine(1) + "\n");
    EXPECT_TRUE(file.Append(EventLine(2)));
    EXPECT_THAT(Lines(ReadAll(path_)), ElementsAre(EventLine(1), EventLine(2)));
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(EventFileTest, AQueueThatRecordsNothingLeavesNoFileAndItsFirstLineMakesIt) {
    EventFile file = MakeFile();
    EXPECT_TRUE(file.Open());
    EXPECT_TRUE(file.IsOpen());
    EXPECT_TRUE(std::filesystem::is_directory(path_.parent_path()));
    // Opening prepares the folder but leaves no empty file behind; the file appears with its first
    // line.
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(file.LastSequence(), 0);
    EXPECT_TRUE(file.Append(EventLine(1)));
    EXPECT_EQ(ReadAll(path_), EventLine(1) + "\n");
    // The extra byte is the newline.
    EXPECT_EQ(file.SizeBytes(), EventLine(1).size() + 1);
    EXPECT_THAT(reports_, IsEmpty());
}

// The file did not exist at Open, so the first Append has to examine what has turned up since
// instead of assuming an empty queue.
TEST_F(EventFileTest, AFileAnotherWriterMadeBeforeTheFirstLineIsKeptAndRepaired) {
    EventFile file = MakeFile();
    ASSERT_TRUE(file.Open());
    // Another game on the same data folder queued its events meanwhile, the last one cut short.
    WriteAll(path_, EventLine(4) + "\n" + EventLine(5) + "\n{\"seq\":6");
    EXPECT_TRUE(file.Append(EventLine(6)));
    EXPECT_THAT(Lines(ReadAll(path_)), ElementsAre(EventLine(4), EventLine(5), EventLine(6)));
    // This is the number found in the file's whole lines. The cut 6 doesn't count, and appending a
    // line does not move it.
    EXPECT_EQ(file.LastSequence(), 5);
    EXPECT_EQ(file.SizeBytes(), std::filesystem::file_size(path_));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(path_.string() + ":3: unterminated last line"));
}

TEST_F(EventFileTest, PastTheCapTheOldestLinesGoAndTheNewestStayWhole) {
    constexpr std::size_t kCap = 1000;
    EventFile file = MakeFile(kCap);
    for (int sequence = 1; sequence <= 200; ++sequence) {
        // Padding runs from 0 to 30 bytes (200 % 7 is 4, so the last line gets 20), which makes
        // lines differ in length; trimming has to follow the line ends, not a fixed size.
        ASSERT_TRUE(file.Append(EventLine(sequence, sequence % 7 * 5)));
        ASSERT_LE(std::filesystem::file_size(path_), kCap);
        ASSERT_EQ(std::filesystem::file_size(path_), file.SizeBytes());
    }
    std::vector<std::string> lines = Lines(ReadAll(path_));
    ASSERT_GT(lines.size(), 5u);
    // The newest events, every one whole, with none missing in between.
    int expected = 200 - static_cast<int>(lines.size()) + 1;
    // Proves that old lines really were dropped. With 20 lines left, for example, the first would
    // be 181.
    EXPECT_GT(expected, 1);
    for (const std::string& line : lines) {
        EXPECT_EQ(line, EventLine(expected, expected % 7 * 5));
        ++expected;
    }
    EXPECT_FALSE(std::filesystem::exists(path_.string() + ".tmp"));
    // Dropping old lines at the cap is normal running and isn't reported.
    EXPECT_THAT(reports_, IsEmpty());
}

TEST_F(EventFileTest, AnUnterminatedLastLineIsCutAndNewEventsGoOnTheirOwnLines) {
    std::filesystem::create_directories(path_.parent_path());
    WriteAll(path_, EventLine(1) + "\n" + EventLine(2) + "\n" + "{\"seq\":3,\"pa");
    EventFile file = MakeFile();
    EXPECT_TRUE(file.Open());
    EXPECT_EQ(file.LastSequence(), 2);
    EXPECT_TRUE(file.Append(EventLine(3)));
    EXPECT_THAT(Lines(ReadAll(path_)), ElementsAre(EventLine(1), EventLine(2), EventLine(3)));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(path_.string() + ":3: unterminated last line"));
}

TEST_F(EventFileTest, DamagedLinesInsideAreLeftInPlaceReportedOnceAndSkippedForTheSequence) {
    std::filesystem::create_directories(path_.parent_path());
    WriteAll(path_, EventLine(5) + "\nnot json at all\n[1,2]\n" + EventLine(7) + "\n");
    EventFile file = MakeFile();
    EXPECT_TRUE(file.Open());
    EXPECT_EQ(file.LastSequence(), 7);
    EXPECT_TRUE(file.Append(EventLine(8)));
    EXPECT_THAT(Lines(ReadAll(path_)),
                ElementsAre(EventLine(5), "not json at all", "[1,2]", EventLine(7), EventLine(8)));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr(path_.string() + ":2: damaged event line"));
    EXPECT_THAT(reports_[0], HasSubstr("2 damaged lines"));
}

TEST_F(EventFileTest, AFileOverTheCapIsCutDownWhenOpened) {
    std::filesystem::create_directories(path_.parent_path());
    std::string content;
    for (int sequence = 1; sequence <= 100; ++sequence)
        content += EventLine(sequence, 20) + "\n";
    // The lines take 39 to 41 bytes each with their newline, 3992 in all, against a cap of 500.
    WriteAll(path_, content);
    EventFile file = MakeFile(500);
    EXPECT_TRUE(file.Open());
    EXPECT_LE(std::filesystem::file_size(path_), 500u);
    EXPECT_EQ(file.LastSequence(), 100);
    EXPECT_EQ(Lines(ReadAll(path_)).back(), EventLine(100, 20));
}

TEST_F(EventFileTest, ALineLongerThanTheQueueKeepsIsRefusedAndReported) {
    EventFile file = MakeFile(1000);
    EXPECT_TRUE(file.Append(EventLine(1)));
    // This line is 818 bytes, less than the cap and still refused, so the longest line accepted is
    // shorter than the whole queue. The line already stored must not be given up for it.
    EXPECT_FALSE(file.Append(EventLine(2, 800)));
    EXPECT_THAT(Lines(ReadAll(path_)), ElementsAre(EventLine(1)));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_THAT(reports_[0], HasSubstr("dropped"));
}

TEST_F(EventFileTest, AnUnusablePlaceIsReportedOnceNamingTheFileAndNothingCrashes) {
    struct Case {
        const char* name;
        std::filesystem::path path;
    };
    // A regular file where the folder should be, and a folder where the file should be.
    WriteAll(folder_.Path() / "blocker", "");
    std::filesystem::create_directories(folder_.Path() / "folder.jsonl");
    const Case cases[] = {
        {"folder is a file", folder_.Path() / "blocker" / "events.jsonl"},
        {"file is a folder", folder_.Path() / "folder.jsonl"},
    };
    // Open and both appends fail, but only the first failure is reported, so a queue that can't be
    // used doesn't fill the log with one message per event.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports_.clear();
        // Built directly because MakeFile is tied to path_.
        EventFile file(c.path, 1000, [this](std::string line) { reports_.push_back(line); });
        EXPECT_FALSE(file.Open());
        EXPECT_FALSE(file.Append(EventLine(1)));
        EXPECT_FALSE(file.Append(EventLine(2)));
        ASSERT_EQ(reports_.size(), 1u);
        EXPECT_THAT(reports_[0], HasSubstr(c.path.string()));
    }
}

}  // namespace
}  // namespace sdk::analytics
