// The one JSON reader every outside file and message goes through: what it accepts it writes back and reads the
// same, nothing after the value is taken for part of it, and nothing deeper than its bound gets in.
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/JsonEvents.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

int depth(const nlohmann::json& value)
{
    if (!value.is_structured()) return 0;
    int deepest = 0;
    for (const auto& member : value) deepest = std::max(deepest, depth(member));
    return deepest + 1;
}

/// Takes every event and keeps nothing, as a reader of large text does.
struct Ignoring : JsonEvents {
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::text(data, size);
    const auto value = parseJSON(text);
    Ignoring events;
    expect(parseJSONEvents(text, events) == value.has_value(), "the event reader and the value reader disagree");

    const auto withComments = parseJSONObjectAllowingComments(text);
    if (withComments) {
        expect(depth(*withComments) <= maxJSONNesting, "an object with comments nests past the bound");
        // A line comment ends at a line feed, so whatever follows one is read as JSON again.
        expect(!parseJSONObjectAllowingComments(std::string(text) + "\nx"), "text after the object is taken in");
    }
    expect(isJSONObjectWithComments(text) == (!value && withComments), "with comments: not what the two readers say");
    expect(parseJSONObject(text).has_value() == (value && value->is_object()), "an object is not read as one");
    if (!value) return 0;

    expect(depth(*value) <= maxJSONNesting, "a value nests past the bound");
    expect(!parseJSON(std::string(text) + "x"), "text after the value is taken in");
    if (value->is_object()) expect(withComments == value, "comments allowed, the same object reads otherwise");

    const std::string compact = compactJSON(*value);
    const auto again = parseJSON(compact);
    expect(again && *again == *value, "the compact text does not read back as the value");
    expect(compactJSON(*again) == compact, "writing the value read back changes the text");
    const auto pretty = parseJSON(prettyJSON(*value));
    expect(pretty && *pretty == *value, "the pretty text does not read back as the value");
    return 0;
}
