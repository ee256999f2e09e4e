/*
 * Checks that JSON text or files come back either as a document or as an empty optional with a
 * readable message in JsonErrors. Syntax errors give a line and column, numbers too large for a
 * double give the path of the value, and file errors give the file name. The messages are compared
 * word for word, so a change of wording in the loader has to be made here too. One errors object
 * can be passed to several calls and gathers their messages in order.
 */
#include "platform/json/json_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace engine {
namespace {

TEST(JsonFileTest, ParseErrorsGiveLineAndColumn) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Lines and columns count from 1. Text that ends too early is reported one past its last
    // character: "[1, 2" has five, so column 6. The broken literal is reported at column 10, where
    // the brace stands in place of the missing letter.
    const Case cases[] = {
        {"{\n  \"a\": 1,\n  \"b\": }",
         "x.json: invalid JSON at line 3, column 8: unexpected '}'; expected '[', '{', or a "
         "literal"},
        {"[1, 2",
         "x.json: invalid JSON at line 1, column 6: unexpected end of input; expected ']'"},
        {"",
         "x.json: invalid JSON at line 1, column 1: unexpected end of input; expected '[', "
         "'{', or a literal"},
        {"{\"a\": tru}", "x.json: invalid JSON at line 1, column 10: invalid literal"},
    };
    for (const Case& c : cases) {
        JsonErrors errors;
        EXPECT_FALSE(ParseJsonText(c.text, "x.json", errors).has_value()) << c.text;
        EXPECT_EQ(errors.Joined(), c.expected) << c.text;
    }
}

// The parser's own message quotes the text it choked on; ours must not, or a broken settings
// file would print its secret.
TEST(JsonFileTest, ParseErrorsDoNotQuoteTheText) {
    const char* secret = "s3cr3tvalue0";
    // Three ways to break the text around the secret: a string that never closes, a control
    // character inside the string, and a bare word without quotes.
    for (const std::string& text : {std::string("{\"token\": \"") + secret,
                                    std::string("{\"token\": \"") + secret + "\x01\"}",
                                    std::string("{\"token\": ") + secret + "}"}) {
        JsonErrors errors;
        EXPECT_FALSE(ParseJsonText(text, "settings.json", errors).has_value());
        ASSERT_EQ(errors.size(), 1u);
        // Only the first part of the secret is searched for, so a partly quoted value fails as
        // well.
        EXPECT_EQ(errors.Joined().find("s3cr3t"), std::string::npos) << errors.Joined();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The column is left open because it differs between the cases.
        EXPECT_EQ(errors.Joined().rfind("settings.json: invalid JSON at line 1, column ", 0), 0u)
            << errors.Joined();
    }
}

// The parser raises a number beyond a double's range as a different exception, without a
// position: it must still come out as an error naming the value, never escape as an exception.
TEST(JsonFileTest, NumbersBeyondADoubleNameTheirPath) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Paths are JSON Pointers: array positions count from 0, and a slash inside a key is written
    // ~1. A bad value at the top level has no path. Nested containers that are already closed must
    // not shift the position: in the fourth case the value is the fourth element, hence /3.
    const Case cases[] = {
        {"1e400", "boot.json: number too large (beyond the range of a double)"},
        {R"({"timeFakeLoadingScene": 1e400})",
         "boot.json: /timeFakeLoadingScene: number too large (beyond the range of a double)"},
        {R"({"a": 1, "b": [0, {"c": [], "d": -1e999}]})",
         "boot.json: /b/1/d: number too large (beyond the range of a double)"},
        {R"([[1, 2], {"x": 0}, 7, 2e308])",
         "boot.json: /3: number too large (beyond the range of a double)"},
        {R"({"a/b": [1e400]})",
         "boot.json: /a~1b/0: number too large (beyond the range of a double)"},
    };
    for (const Case& c : cases) {
        JsonErrors errors;
        EXPECT_FALSE(ParseJsonText(c.text, "boot.json", errors).has_value()) << c.text;
        EXPECT_EQ(errors.Joined(), c.expected) << c.text;
    }
}

TEST(JsonFileTest, LoadsAFileOrReportsWhyNot) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zf_json_file_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(good) << R"({"a": [1, 2]})";

    JsonErrors errors;
    const auto document = LoadJsonFile(good, errors);
    ASSERT_TRUE(document.has_value()) << errors.Joined();
    EXPECT_EQ((*document)["a"][1], 2);

    const std::string missing = (dir / "missing.json").string();
    // Both failures go into the object already used for the good file. The exact text below thus
    // also proves that the successful load added no message. A directory exists but cannot be read
    // as a file, so its message differs from that of a missing one.
    EXPECT_FALSE(LoadJsonFile(missing, errors).has_value());
    EXPECT_FALSE(LoadJsonFile(dir.string(), errors).has_value());
    EXPECT_EQ(errors.Joined(),
              missing + ": file not found\n" + dir.string() + ": cannot read the file");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
