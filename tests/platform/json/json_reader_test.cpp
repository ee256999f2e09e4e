/*
 * Feeds small JSON texts through JsonReader and checks both the values it returns and the exact
 * text of what it reports. Each test parses a document, wraps it in a reader together with a file
 * name and a JsonErrors list, then walks down with Field and Index to a typed read. Problems do
 * not stop a read: they are added to the shared list, and the tests compare its joined text. The
 * wording is compared character by character, so a changed message in the reader needs the same
 * change here.
 */
#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Some expected texts below spell this path out again, so a change here must be made there too.
constexpr const char* kFile = "content/levels/07.json";

// Reads text with read and gives every error, one a line.
std::string ErrorsOf(const char* text, const std::function<void(const JsonReader&)>& read) {
    // Malformed text throws here, before there is a reader, so the cases must be well-formed JSON
    // that is wrong only in its content.
    const nlohmann::json document = nlohmann::json::parse(text);
    JsonErrors errors;
    // Readers reached from this one report into the same list, so the values that read obtains can
    // be dropped.
    read(JsonReader(document, kFile, errors));
    return errors.Joined();
}

// Only the messages matter here, so every case discards the value it reads.
TEST(JsonReaderTest, BadValuesGiveExactMessages) {
    struct Case {
        const char* text;
        // The auto& of the lambdas binds to a const JsonReader, so they can call only const
        // methods.
        std::function<void(const JsonReader&)> read;
        // The text after the first file prefix, which the loop below adds. A case with two errors
        // has to write the prefix of its second line itself.
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"({"HP": 2.5})", [](auto& r) { r.Field("HP").Int(); },
         "/HP: expected an integer, found a number"},
        {R"({"HP": 3000000000})", [](auto& r) { r.Field("HP").Int(); },
         "/HP: expected an integer that fits in 32 bits, found 3000000000"},
        {R"({"HP": -3000000000})", [](auto& r) { r.Field("HP").Int(); },
         "/HP: expected an integer that fits in 32 bits, found -3000000000"},
        {R"({"HP": 18446744073709551615})", [](auto& r) { r.Field("HP").Int(0, 9); },
         "/HP: expected an integer from 0 to 9, found 18446744073709551615"},
        {R"({"HP": 0})", [](auto& r) { r.Field("HP").Int(1, 100); },
         "/HP: expected an integer from 1 to 100, found 0"},
        {R"({"HP": -1})", [](auto& r) { r.Field("HP").IntOr(5, 0, JsonReader::kIntMax); },
         "/HP: expected an integer of at least 0, found -1"},
        {R"({"HP": 11})", [](auto& r) { r.Field("HP").Int(JsonReader::kIntMin, 10); },
         "/HP: expected an integer of at most 10, found 11"},
        {R"({"t": 1.5})", [](auto& r) { r.Field("t").Float(0, 1); },
         "/t: expected a number from 0 to 1, found 1.5"},
        {R"({"t": 0.05})", [](auto& r) { r.Field("t").Float(0.1f, JsonReader::kFloatMax); },
         "/t: expected a number of at least 0.1, found 0.05"},
        {R"({"t": 1e300})", [](auto& r) { r.Field("t").Float(); },
         "/t: expected a number that fits in a float, found 1e+300"},
        {R"({"t": "1"})", [](auto& r) { r.Field("t").Float(); },
         "/t: expected a number, found a string"},
        {R"({"on": null})", [](auto& r) { r.Field("on").Bool(); },
         "/on: expected a boolean, found null"},
        {R"({"on": 1})", [](auto& r) { r.Field("on").BoolOr(true); },
         "/on: expected a boolean, found an integer"},
        {R"({"name": []})", [](auto& r) { r.Field("name").String(); },
         "/name: expected a string, found an array"},
        {R"({"name": {}})", [](auto& r) { r.Field("name").StringOr("x"); },
         "/name: expected a string, found an object"},
        {R"({"kind": "walk"})",
         [](auto& r) {
             // The message quotes the allowed words in the order given here.
             r.Field("kind").OneOf({"duel", "run"});
         },
         R"(/kind: expected one of "duel", "run", found "walk")"},
        {R"({})",
         [](auto& r) {
             r.Field("kind").OneOf({"duel", "run"});
         },
         R"(/kind: missing, expected one of "duel", "run")"},
        {R"({})", [](auto& r) { r.Field("HP").Int(); }, "/HP: missing, expected an integer"},
        {R"({"a": [1]})", [](auto& r) { r.Field("a").Index(2).Int(); },
         "/a/2: missing, expected an integer"},
        {R"({"a": {}})", [](auto& r) { r.Field("a").Index(0).Int(); },
         "/a: expected an array, found an object"},
        {R"({"a": [1, 2, 3]})", [](auto& r) { r.Field("a").Array(1, 2); },
         "/a: expected an array of 1 to 2 items, found 3 items"},
        {R"({"a": []})", [](auto& r) { r.Field("a").Array(1, SIZE_MAX); },
         "/a: expected an array of at least 1 item, found 0 items"},
        {R"({"a": [1]})", [](auto& r) { r.Field("a").Array(2, 2); },
         "/a: expected an array of 2 items, found 1 item"},
        {R"({"a": 1})", [](auto& r) { r.Field("a").ArrayOrEmpty(); },
         "/a: expected an array, found an integer"},
        // A missing parent is reported once, at the parent, whatever is read below it.
        {R"({})",
         [](auto& r) {
             // Both chains start again from r, so reporting once must hold across separate reads,
             // not just within one chain. The message asks for an object because Field is the step
             // taken below "look".
             r.Field("look").Field("color").String();
             r.Field("look").Field("ears").Index(0).Int();
         },
         "/look: missing, expected an object"},
        {R"({"rows": []})", [](auto& r) { r.Field("rows").Index(0).Field("x").Int(); },
         "/rows/0: missing, expected an object"},
        // Below a value of the wrong type nothing more is reported.
        {R"({"look": 3})",
         [](auto& r) {
             // The integer 3 fails at the first step below it, and the second chain must not
             // repeat that.
             r.Field("look").Field("color").String();
             r.Field("look").Field("ears").Int();
         },
         "/look: expected an object, found an integer"},
        {R"({"HP": 1, "hp": 2, "a/b~": 3})", [](auto& r) { r.RejectUnknownKeys({"HP"}); },
         "/a~1b~0: unknown key\ncontent/levels/07.json: /hp: unknown key"},
        // Errors of the document as a whole have no path part.
        {R"([1])", [](auto& r) { r.Field("x").Int(); }, "expected an object, found an array"},
        {R"(7)", [](auto& r) { r.Object(); }, "expected an object, found an integer"},
    };
    // ErrorsOf makes a new list on each call, so no case sees the errors of another.
    for (const Case& c : cases) {
        // For {"HP": 0} the full text is "content/levels/07.json: /HP: expected an integer from 1
        // to 100, found 0".
        EXPECT_EQ(ErrorsOf(c.text, c.read), std::string(kFile) + ": " + c.expected) << c.text;
    }
}

// The reads of absent keys come first because both halves share one error list, which must still
// be empty between them.
TEST(JsonReaderTest, OptionalReadsGiveFallbacksOnlyWhenMissing) {
    const nlohmann::json document = nlohmann::json::parse(R"({"speed": "fast", "n": 4})");
    JsonErrors errors;
    const JsonReader r(document, kFile, errors);
    EXPECT_EQ(r.Field("absent").IntOr(7), 7);
    // A missing parent is no error when the chain ends in an optional read. The same path ending
    // in a required read would report the parent.
    EXPECT_EQ(r.Field("absent").Field("deeper").FloatOr(1.5f), 1.5f);
    EXPECT_EQ(r.Field("absent").StringOr("x"), "x");
    EXPECT_TRUE(r.Field("absent").BoolOr(true));
    EXPECT_TRUE(r.Field("absent").ArrayOrEmpty().empty());
    EXPECT_TRUE(errors.empty()) << errors.Joined();

    // Present but wrong: reported, and the fallback is used.
    EXPECT_EQ(r.Field("speed").FloatOr(2.0f), 2.0f);
    // 4 is an integer but lies below 5, so the result is the fallback 9 and not 4 clamped to 5.
    EXPECT_EQ(r.Field("n").IntOr(9, 5, 10), 9);
    // Errors are joined in the order of the reads, with a line break between them and none at the
    // end.
    EXPECT_EQ(errors.Joined(),
              "content/levels/07.json: /speed: expected a number, found a string\n"
              "content/levels/07.json: /n: expected an integer from 5 to 10, found 4");
}

TEST(JsonReaderTest, ReadsValuesOfAGoodDocument) {
    const nlohmann::json document = nlohmann::json::parse(R"({
        "id": 7, "low": -2147483648, "high": 2147483647, "scale": 2, "t": 0.25,
        "boss": true, "name": "Lion", "kind": "run",
        "enemies": [{"HP": 10}, {"HP": 20}]
    })");
    JsonErrors errors;
    const JsonReader r(document, kFile, errors);
    EXPECT_EQ(r.Field("id").Int(0, 35), 7);
    // The low and high values are the exact ends of the 32-bit range, so both limits must be
    // accepted.
    EXPECT_EQ(r.Field("low").Int(), JsonReader::kIntMin);
    EXPECT_EQ(r.Field("high").Int(), JsonReader::kIntMax);
    EXPECT_EQ(r.Field("scale").Float(), 2.0f);  // an integer is a number
    // 0.25 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(r.Field("t").Float(0, 1), 0.25f);
    EXPECT_TRUE(r.Field("boss").Bool());
    EXPECT_EQ(r.Field("name").String(), "Lion");
    // The result is the position in the list passed in: "run" is second, so 1.
    EXPECT_EQ(r.Field("kind").OneOf({"duel", "run"}), 1u);
    std::vector<int32_t> hp;
    // The reader returned by Field is a temporary that may be gone before the loop body runs, so
    // what Array returns must not depend on it.
    for (const JsonReader& enemy : r.Field("enemies").Array())
        hp.push_back(enemy.Field("HP").Int());
    EXPECT_EQ(hp, (std::vector<int32_t>{10, 20}));
    EXPECT_TRUE(r.Has("boss"));
    EXPECT_FALSE(r.Has("absent"));
    // This list must name each key of the document above; leaving one out adds an unknown key
    // error and fails the next check.
    r.RejectUnknownKeys({"id", "low", "high", "scale", "t", "boss", "name", "kind", "enemies"});
    EXPECT_TRUE(errors.empty()) << errors.Joined();
}

// One pass over a set of files keeps going after each problem and reports them all, each with
// its file and its place in a nested array.
TEST(JsonReaderTest, CollectsEveryErrorOfAFileSet) {
    struct Enemy {
        // Starts at -1 so that the 0 checked at the end can only have come from the reader.
        int32_t hp = -1;
        std::string name;
    };
    const std::vector<std::pair<std::string, std::string>> files = {
        {"content/levels/06.json", R"({"enemies": [{"HP": 5, "name": "Bear"}]})"},
        {"content/levels/07.json",
         R"({"enemies": [{"HP": 5, "name": "Wolf"}, {"HP": "9", "nmae": "Fox"}], "extra": 1})"},
        {"content/levels/08.json", R"({"enemies": {"HP": 5}})"},
    };
    // Declared outside the loop so that the errors of all three files gather in one list.
    JsonErrors errors;
    std::vector<Enemy> enemies;
    for (const auto& [file, text] : files) {
        const nlohmann::json document = nlohmann::json::parse(text);
        const JsonReader level(document, file, errors);
        // In 08.json "enemies" is an object: Array reports that and gives nothing to loop over, so
        // the file adds no enemy.
        for (const JsonReader& item : level.Field("enemies").Array()) {
            Enemy enemy;
            enemy.hp = item.Field("HP").Int(1, 1000);
            enemy.name = item.Field("name").String();
            // Runs after the two reads, which is why "nmae" is listed after the errors for HP and
            // name.
            item.RejectUnknownKeys({"HP", "name"});
            enemies.push_back(enemy);
        }
        // Checked after the items, so "/extra" follows the errors from inside the array.
        level.RejectUnknownKeys({"enemies"});
    }
    EXPECT_EQ(errors.Joined(),
              "content/levels/07.json: /enemies/1/HP: expected an integer, found a string\n"
              "content/levels/07.json: /enemies/1/name: missing, expected a string\n"
              "content/levels/07.json: /enemies/1/nmae: unknown key\n"
              "content/levels/07.json: /extra: unknown key\n"
              "content/levels/08.json: /enemies: expected an array, found an object");
    // Four errors come from 07.json, one from 08.json and none from 06.json. The assertion stops
    // the test before list()[0] is read from an empty list.
    ASSERT_EQ(errors.size(), 5u);
    // The list keeps file, path and message apart; Joined puts them together with ": ".
    EXPECT_EQ(errors.list()[0].file, "content/levels/07.json");
    EXPECT_EQ(errors.list()[0].path, "/enemies/1/HP");
    EXPECT_EQ(errors.list()[0].message, "expected an integer, found a string");
    // Reading went on with defaults for the broken item.
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(enemies[1].name, "Wolf");
    // The string "9" is not converted to a number; the failed read gives 0.
    EXPECT_EQ(enemies[2].hp, 0);
    EXPECT_EQ(enemies[2].name, "");
}

}  // namespace
}  // namespace engine
