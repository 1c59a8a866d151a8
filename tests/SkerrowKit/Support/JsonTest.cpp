/*
 * Checks the JSON helpers around nlohmann::json: parsing that reports failure through its result
 * instead of an exception, writing in a fixed form, and two small queries on objects. Refused text
 * includes invalid UTF-8, NUL bytes and nesting past maxJSONNesting, while the writer replaces
 * invalid UTF-8 in a value. The plain, comment-tolerant and event-based parsers are held to the
 * same rule on NUL bytes.
 */
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/JsonEvents.h"

#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

using namespace skerrow;

namespace {

/// Takes every event.
struct Accepting : JsonEvents {
    // Returning true lets parsing go on, so with this handler a false from parseJSONEvents() comes
    // from the parser and not from a refused event.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

TEST(Json, prettyTextSortsKeysKeepsSlashesAndWritesWholeNumbersPlainly)
{
    // A list of pairs that each start with a text becomes an object, while {1.0, 2.25} becomes an
    // array. Doubles without a fraction are written as whole numbers: 3.0 gives 3 and -2.0 gives
    // -2.
    const nlohmann::json value = {
        {"zeta", 3.0},
        {"alpha", "a/b ção"},
        {"mid", {{"b", 1.5}, {"a", -2.0}}},
        {"list", {1.0, 2.25}},
    };
    EXPECT_EQ(prettyJSON(value), "{\n"
                                 "  \"alpha\": \"a/b ção\",\n"
                                 "  \"list\": [\n    1,\n    2.25\n  ],\n"
                                 "  \"mid\": {\n    \"a\": -2,\n    \"b\": 1.5\n  },\n"
                                 "  \"zeta\": 3\n"
                                 "}");
    EXPECT_EQ(compactJSON(value), R"({"alpha":"a/b ção","list":[1,2.25],"mid":{"a":-2,"b":1.5},"zeta":3})");
}

TEST(Json, invalidUTF8InAValueIsReplacedNotThrown)
{
    // The literal is split because a b directly after \xff would be read as one more hex digit.
    // The bad byte is written as U+FFFD, the bytes EF BF BD.
    const nlohmann::json value = std::string("a\xff"
                                             "b");
    EXPECT_EQ(compactJSON(value), "\"a\xEF\xBF\xBD"
                                  "b\"");
}

TEST(Json, parsingNeverThrows)
{
    EXPECT_TRUE(parseJSON("[1,2]"));
    EXPECT_FALSE(parseJSON("{\"a\":"));
    EXPECT_FALSE(parseJSON(""));
    EXPECT_FALSE(parseJSON("\"\xff\""));
    EXPECT_TRUE(parseJSONObject("{\"a\":1}"));
    EXPECT_FALSE(parseJSONObject("[1]"));
    EXPECT_FALSE(parseJSONObject("true"));
}

TEST(Json, aNULIsNoJSONWhereverItStands)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; a plain C string would end there and the case
    // would test nothing.
    for (const std::string& text : {"{\"version\":1}\0junk"s, "{\"a\":1}\0{\"a\":1}"s, "{\"a\":\0 1}"s, "[1,\0 2]"s,
                                    "{\"a\":\"x\0y\"}"s, "{\"a\":1} // \0\n"s}) {
        EXPECT_FALSE(parseJSON(text)) << testing::PrintToString(text);
        EXPECT_FALSE(parseJSONObjectAllowingComments(text)) << testing::PrintToString(text);
        Accepting accepting;
        EXPECT_FALSE(parseJSONEvents(text, accepting)) << testing::PrintToString(text);
    }
    // Written as an escape, it is a character of a string like any other.
    EXPECT_EQ(parseJSON(R"({"a":"x\u0000y"})")->at("a"), "x"s + '\0' + "y");
}

TEST(Json, nestingDeeperThanTheLimitIsRefusedWithoutRunningOutOfStack)
{
    const auto deepest = parseJSON(test::nestedJSON(maxJSONNesting));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(*parseJSON(compactJSON(*deepest)), *deepest) << "a value at the limit copies and writes whole";
    EXPECT_FALSE(parseJSON(test::nestedJSON(maxJSONNesting + 1)));
    // The object itself is one level, so a value already at the limit goes one past it.
    EXPECT_FALSE(parseJSONObject("{\"a\":" + test::nestedJSON(maxJSONNesting) + "}"));
    EXPECT_FALSE(parseJSON(test::nestedJSON(30000)));

    // Brackets inside strings are text, after an escaped quote and an escaped backslash too.
    const std::string text = R"("[{\"[{\\)" + std::string(600, '[') + R"(")";
    // The nesting is already at the limit, so counting even one bracket of the text would have it
    // refused.
    EXPECT_TRUE(parseJSON(test::nestedJSON(maxJSONNesting, text)));
}

TEST(Json, anObjectWithCommentsIsToldFromPlainJSONAndFromNoJSON)
{
    // True needs both: the text is not JSON as it stands, and it is a complete object once the
    // comments are skipped.
    const struct {
        const char* text;
        bool withComments;
    } cases[] = {
        {"// Gemini's own\n{\"a\": 1 /* the key */}\n", true},
        {"{\"a\": \"http://x\"}", false},  // plain JSON, a "//" inside a text
        {"{}", false},
        {"// only a comment\n", false},
        {"// a list\n[1]", false},
        {"{\"a\": 1,}", false},  // a trailing comma is another matter
        {"{\"a\": /* open", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skerrow::isJSONObjectWithComments(c.text), c.withComments) << c.text;
    }
}

TEST(Json, aNumberOrBooleanMemberReadsABooleanAsOneOrZero)
{
    const auto object = nlohmann::json::parse(
        R"({"whole":42,"fraction":17.5,"negative":-3,"yes":true,"no":false,"text":"42","nothing":null,"list":[1]})");
    const struct {
        const char* key;
        std::optional<double> wanted;
    } cases[] = {
        {"whole", 42.0},
        {"fraction", 17.5},
        {"negative", -3.0},
        {"yes", 1.0},
        {"no", 0.0},
        {"text", std::nullopt},
        {"nothing", std::nullopt},
        {"list", std::nullopt},
        {"missing", std::nullopt},
    };
    // Text is not converted: "42" gives nothing, just as null, a list and a missing key do.
    for (const auto& item : cases) EXPECT_EQ(skerrow::numberOrBoolean(object, item.key), item.wanted) << item.key;
    EXPECT_EQ(skerrow::numberOrBoolean(nlohmann::json::array({1}), "whole"), std::nullopt) << "no object";
}
