#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/assets/detail/WellFormedJson.h"
#include "engine/core/RegularFile.h"

namespace {

using nlohmann::json;

// Equal as documents and in every value's type: the library calls 1 and 1u and 1.0 equal, but
// a field that wants an unsigned integer or a float tells them apart.
::testing::AssertionResult SameDocument(const json& got, const json& want) {
    if (got.type() != want.type())
        return ::testing::AssertionFailure()
               << got.dump() << " is a " << got.type_name() << ", wanted " << want.dump()
               << " as a " << want.type_name();
    if (got.is_structured()) {
        if (got.size() != want.size())
            return ::testing::AssertionFailure() << got.dump() << " against " << want.dump();
        auto g = got.begin();
        for (auto w = want.begin(); w != want.end(); ++w, ++g) {
            if (got.is_object() && g.key() != w.key())
                return ::testing::AssertionFailure() << "key " << g.key() << " against " << w.key();
            if (auto same = SameDocument(*g, *w); !same)
                return same;
        }
        return ::testing::AssertionSuccess();
    }
    // The shortest text that reads back as the same double: equal texts, equal values (and the
    // sign of a zero counts).
    if (got.dump() != want.dump())
        return ::testing::AssertionFailure() << got.dump() << " against " << want.dump();
    return ::testing::AssertionSuccess();
}

// The document with every list and object inside its root emptied: what an outline holds.
json Outline(const json& whole) {
    json outline = whole;
    if (outline.is_structured())
        for (json& value : outline)
            if (value.is_structured())
                value = json(value.type());
    return outline;
}

// Both reads of `text`, whole and in outline, against the library's document of it.
void ExpectReadsAsTheLibrary(const std::string& text, int maxDepth) {
    const json library = json::parse(text);
    json got;
    ASSERT_TRUE(engine::assets_detail::ReadWellFormedJson(text, got, maxDepth));
    EXPECT_TRUE(SameDocument(got, library));
    json outline;
    ASSERT_TRUE(engine::assets_detail::ReadWellFormedJsonOutline(text, outline, maxDepth));
    EXPECT_TRUE(SameDocument(outline, Outline(library)));
}

TEST(WellFormedJsonTest, ReadsWhatTheLibraryReadsIntoTheSameValues) {
    const std::vector<std::string> texts = {
        // Numbers: each kind the library gives, and where one kind ends.
        "[0, -0, 7, -7, 18446744073709551615, 18446744073709551616, -9223372036854775808,"
        " -9223372036854775809, 9223372036854775808, 99999999999999999999999]",
        "[0.0, -0.0, 0.5, -1.25, 1e0, 1E+2, 2e-3, 0.1, 0.30000000000000004, 3.14159265358979,"
        " 1.7976931348623157e308, 2.2250738585072014e-308, 4.9e-324, 1e-400, -1e-400]",
        "[9007199254740993, 9007199254740993.0, 1234567890123456789012.5e-3, 123456789e-22,"
        " 123456789e22, 0.000000000000000000000000000001, 1.00000000000000000000000001,"
        " 100000000000000000000000000000000e-10, 0e999999999999, 5e-0000000000000000001]",
        // Texts: escapes, pairs of halves beyond the first plane, text outside ASCII as written.
        R"(["", "plain", "\"\\\/\b\f\n\r\t", "\u0000\u001f\u00e9\u20AC\uffff", "\ud83d\ude00"])",
        "[\"caf\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\xed\x9f\xbf\", "
        "\"\xf4\x8f\xbf\xbf\", \"a long text that does not fit a short string's own storage\"]",
        // Objects: key order, a repeated key (the later value stays), nesting and white space.
        R"({"b": 1, "a": {"z": [], "y": {}}, "b": [true, false, null], "": "empty key"})",
        " \t\r\n{ \"a\" : [ 1 , [ 2 , { \"b\" : 3 } ] ] }\n ",
        // Runs of spaces shorter and longer than eight, broken by other white space, up to the
        // text's last bytes.
        "{\n         \"a\": [1,        2],\t\t                 \"b\"        :       \"x\" \r\n"
        "                }           ",
        "true",
        "null",
        "\"alone\"",
        "-12.5e-1",
        // What an outline keeps: the root's own members, a repeated one's later value, the
        // root's lists and objects empty whatever they held, texts inside them unbuilt.
        R"({"name": "A", "children": [{"name": "Inner", "children": []}], "name": "B"})",
        R"({"name": {"first": "A"}, "tag": "t", "name": ["x", "\u00e9\ud83d\ude00"], "n": 1})",
        "[\"caf\xc3\xa9\", [\"\\n\\u20AC\xe2\x82\xac\", 1e-3],"
        " {\"\xc3\xa9\": {\"a\": 18446744073709551616}}, null]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ExpectReadsAsTheLibrary(text, 64);
    }
}

TEST(WellFormedJsonTest, RefusesEveryTextTheLibraryRefusesOrThatNestsTooDeep) {
    const std::vector<std::string> texts = {
        "",
        " ",
        "[",
        "]",
        "{",
        "[1,]",
        "[,1]",
        "{\"a\":1,}",
        "{\"a\"}",
        "{\"a\" 1}",
        "{1:2}",
        "[1 2]",
        "{} {}",
        "1 x",
        "tru",
        "nul",
        "falsey",
        "True",
        "01",
        "-",
        "-01",
        "1.",
        ".5",
        "1e",
        "1e+",
        "+1",
        "0x10",
        "1e400",
        "-1e400",
        "NaN",
        "Infinity",
        "[1]]",
        "\"open",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\u12g4\"",
        "\"\\ud83d\"",
        "\"\\ud83d\\u0041\"",
        "\"\\ude00\"",
        "\"tab\there\"",
        "[1,                  ]",
        "{\"a\":         \t        }",
        "\"a long plain text before its tab\there\"",
        "\"a long plain text left open",
        std::string("\"nul\0\"", 6),
        std::string("[1]\0", 4),
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xc3\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf8\x88\x80\x80\x80\"",
        "\"\x80\"",
        "\xef\xbb\xbf[]",
        "/* note */ []",
        "[1] // note",
        // One list past the limit of 4 below.
        "[[[[[]]]]]",
        "{\"a\":[{\"b\":[{}]}]}",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        json got;
        EXPECT_FALSE(engine::assets_detail::ReadWellFormedJson(text, got, 4));
        // An outline checks the whole text all the same, deep inside lists it does not build.
        json outline;
        EXPECT_FALSE(engine::assets_detail::ReadWellFormedJsonOutline(text, outline, 4));
        const std::string inside = "{\"a\": [0, " + text + "]}";
        EXPECT_FALSE(engine::assets_detail::ReadWellFormedJsonOutline(inside, outline, 6));
    }
    // At the limit it reads.
    ExpectReadsAsTheLibrary("[[[[]]]]", 4);
}

// Every file the game ships is read the quick way, into what the library reads from it.
TEST(WellFormedJsonTest, EveryShippedFileIsReadTheQuickWay) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QT_TEST_ASSETS_DIR)) {
        if (entry.path().extension() != ".json")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::string text, error;
        ASSERT_EQ(engine::RegularFile::Read(entry.path().string(), text, error),
                  engine::RegularFile::Outcome::Read)
            << error;
        ExpectReadsAsTheLibrary(text, engine::JsonFile::kMaxDepth);
        ++files;
    }
    EXPECT_GT(files, 0) << "no shipped files found under " << QT_TEST_ASSETS_DIR;
}

}  // namespace
