/*
 * Checks how JSON text and files become a document and how failures are worded. Parse gets its
 * text directly and Read gets a path; on failure both return false and put one message into the
 * error string. The messages are compared in full, so rewording one or counting columns
 * differently breaks a test. Tables of cases drive the failures, with SCOPED_TRACE naming the row.
 * The last test covers DescribeJson, which cuts a value down to a short text.
 */
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/FieldReader.h"
#include "engine/assets/JsonFile.h"
#include "support/TempAssets.h"

namespace {

// A bracket is one column wide, so list number n opens at column n: Nested(65) breaks the limit of
// 64 at column 65.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

struct BadText {
    std::string what;
    std::string text;
    std::string message;
};

TEST(JsonFileTest, EveryFailureOfTheTextIsOneMessageWithItsLineAndColumn) {
    const std::vector<BadText> cases = {
        {"a number past the double range", "1e400",
         "f.json: malformed JSON at line 1, column 1: a number beyond the range of a double "
         "('1e400')"},
        {"the same inside a list", "[0,\n -1e400]",
         "f.json: malformed JSON at line 2, column 2: a number beyond the range of a double "
         "('-1e400')"},
        {"a list one level too deep", Nested(65),
         "f.json: malformed JSON at line 1, column 65: nested deeper than 64 lists and objects"},
        {"objects 20,000 deep",
         [] {
             std::string text;
             // Five characters open an object, so the 65th one starts at column 64 * 5 + 1 = 321,
             // the place the message names.
             for (int i = 0; i < 20000; ++i)
                 text += "{\"a\":";
             return text + "1" + std::string(20000, '}');
         }(),
         "f.json: malformed JSON at line 1, column 321: nested deeper than 64 lists and objects"},
        {"cut short", "{\"a\": [1, 2",
         "f.json: malformed JSON at line 1, column 12: syntax error while parsing array - "
         "unexpected end of input; expected ']'"},
        {"empty", "",
         "f.json: malformed JSON at line 1, column 1: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal"},
        {"text after the value", "{} x",
         "f.json: malformed JSON at line 1, column 4: syntax error while parsing value - "
         "invalid literal; last read: '{} x'; expected end of input"},
        {"a byte that is not UTF-8", "[\"\xff\"]",
         "f.json: malformed JSON at line 1, column 3: syntax error while parsing value - "
         "invalid string: ill-formed UTF-8 byte; last read: '\"<FF>'"},
    };
    for (const BadText& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        nlohmann::json out = "kept";
        std::string error;
        EXPECT_FALSE(engine::JsonFile::Parse(testCase.text, "f.json", out, error));
        EXPECT_EQ(error, testCase.message);
        EXPECT_EQ(out, "kept") << "a failed parse leaves the document alone";
    }
}

TEST(JsonFileTest, TheDeepestAllowedNestingAndBracketsInsideTextsAreRead) {
    nlohmann::json out;
    std::string error;
    EXPECT_TRUE(engine::JsonFile::Parse(Nested(64), "f.json", out, error)) << error;
    // Brackets in a text are not nesting, and the message of a deeper file points past them.
    const std::string brackets = "\"" + std::string(100, '[') + "\\\"[\"";
    EXPECT_TRUE(engine::JsonFile::Parse("[" + brackets + "]", "f.json", out, error)) << error;
    // 64 lists open first, then come the 105 characters of the text and a comma, so the list too
    // many stands at column 64 + 105 + 2 = 171.
    EXPECT_FALSE(engine::JsonFile::Parse(Nested(64, brackets + ",[]"), "f.json", out, error));
    EXPECT_EQ(error, "f.json: malformed JSON at line 1, column " +
                         std::to_string(64 + brackets.size() + 2) +
                         ": nested deeper than 64 lists and objects");
}

struct BadFile {
    std::string what;
    std::string path;
    std::string message;
    bool missing;
};

TEST(JsonFileTest, OnlyRegularFilesAreReadAndNothingWaitsOrThrows) {
    test::TempAssets folder;
    const std::string dir = folder.Dir();
    // Opening a pipe for reading normally blocks until a writer comes, and /dev/zero never ends,
    // so a Read that treated these as plain files would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir + "/pipe.json").c_str(), 0644), 0);
    const std::string longName(300, 'x');
    const std::vector<BadFile> cases = {
        {"missing", dir + "/none.json", dir + "/none.json: no such file", true},
        {"under a missing folder", dir + "/none/a.json", dir + "/none/a.json: no such file", true},
        {"a folder", dir, dir + ": is a folder, not a file", false},
        {"a pipe with no writer", dir + "/pipe.json",
         dir + "/pipe.json: is not a regular file (a pipe, a device or a socket)", false},
        {"a device", "/dev/zero", "/dev/zero: is not a regular file (a pipe, a device or a socket)",
         false},
        {"a name longer than the file system allows", dir + "/" + longName,
         dir + "/" + longName + ": cannot open the file: File name too long", false},
    };
    for (const BadFile& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        nlohmann::json out;
        std::string error;
        // Starts as the opposite of the expected answer, so the check below passes only when Read
        // sets the flag, to false as well as to true.
        bool missing = !testCase.missing;
        EXPECT_FALSE(engine::JsonFile::Read(testCase.path, out, error, &missing));
        EXPECT_EQ(error, testCase.message);
        EXPECT_EQ(missing, testCase.missing);
    }
}

TEST(JsonFileTest, ADescriptionOfAValueNestedFarDeeperThanAnyFileIsShortAndCheap) {
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* innermost = &deep;
    // push_back turns the null under "a" into a list, so a round adds two levels, a list and an
    // object: 200,000 levels in the end.
    for (int i = 0; i < 100000; ++i) {
        innermost->push_back(nlohmann::json::object());
        innermost = &innermost->back()["a"];
    }
    std::string pattern;
    for (int i = 0; i < 20; ++i)
        pattern += "[{\"a\":";
    // 57 characters and three dots make 60. Twenty rounds of the six-character pattern give 120,
    // enough to cut from.
    EXPECT_EQ(engine::DescribeJson(deep), pattern.substr(0, 57) + "...");
    EXPECT_EQ(engine::DescribeJson(nlohmann::json::parse(R"({"b": [1, 2], "a": "x"})")),
              R"({"a":"x","b":[1,2]})");
    // The opening quote counts too, 1 + 56 + 3 = 60, and a text that is cut gets no closing quote.
    EXPECT_EQ(engine::DescribeJson(std::string(1000, 'y')), "\"" + std::string(56, 'y') + "...");
}

}  // namespace
