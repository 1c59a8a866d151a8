#include "SkerrowKit/Support/Json.h"

#include "SkerrowKit/Support/JsonEvents.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace skerrow {
namespace {

/// Floating values that hold a whole number are written as integers ("3", not "3.0").
nlohmann::json wholeNumbersAsIntegers(const nlohmann::json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::object: {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) out[key] = wholeNumbersAsIntegers(member);
        return out;
    }
    case nlohmann::json::value_t::array: {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& element : value) out.push_back(wholeNumbersAsIntegers(element));
        return out;
    }
    case nlohmann::json::value_t::number_float: {
        const double number = value.get<double>();
        constexpr double limit = 9007199254740992.0;  // 2^53: beyond it a double is no exact integer of ours
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= limit) {
            return static_cast<std::int64_t>(number);
        }
        return value;
    }
    default: return value;
    }
}

/// nlohmann's reader takes a NUL for the end of the text and leaves what follows unread; no JSON holds one
/// outside an escape (inside a string it must be escaped too).
bool holdsNUL(std::string_view text) { return text.find('\0') != std::string_view::npos; }

/// A scan of the brackets outside strings. For valid JSON the count is the nesting; text that is not JSON is
/// refused by the parser anyway.
bool nestsTooDeeply(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxJSONNesting) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string dumpWith(const nlohmann::json& value, int indent)
{
    return wholeNumbersAsIntegers(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// Passes every event on and counts the nesting on the way, so a deep text is refused without a second pass.
class NestingLimit : public JsonEvents {
public:
    explicit NestingLimit(JsonEvents& inner) : m_inner(inner) {}

    bool null() override { return m_inner.null(); }
    bool boolean(bool value) override { return m_inner.boolean(value); }
    bool number_integer(number_integer_t value) override { return m_inner.number_integer(value); }
    bool number_unsigned(number_unsigned_t value) override { return m_inner.number_unsigned(value); }
    bool number_float(number_float_t value, const string_t& text) override { return m_inner.number_float(value, text); }
    bool string(string_t& value) override { return m_inner.string(value); }
    bool binary(binary_t& value) override { return m_inner.binary(value); }
    bool start_object(std::size_t size) override { return deeper() && m_inner.start_object(size); }
    bool key(string_t& value) override { return m_inner.key(value); }
    bool end_object() override { return shallower() && m_inner.end_object(); }
    bool start_array(std::size_t size) override { return deeper() && m_inner.start_array(size); }
    bool end_array() override { return shallower() && m_inner.end_array(); }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) override
    {
        m_inner.parse_error(position, token, error);
        return false;
    }

private:
    bool deeper() { return ++m_depth <= maxJSONNesting; }
    bool shallower()
    {
        --m_depth;
        return true;
    }

    JsonEvents& m_inner;
    int m_depth = 0;
};

}  // namespace

bool parseJSONEvents(std::string_view text, JsonEvents& events)
{
    if (holdsNUL(text)) return false;
    NestingLimit limited(events);
    return nlohmann::json::sax_parse(text.begin(), text.end(), &limited, nlohmann::json::input_format_t::json, true);
}

std::string prettyJSON(const nlohmann::json& value) { return dumpWith(value, 2); }

std::string compactJSON(const nlohmann::json& value) { return dumpWith(value, -1); }

std::optional<nlohmann::json> parseJSON(std::string_view text)
{
    if (holdsNUL(text) || nestsTooDeeply(text)) return std::nullopt;
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<nlohmann::json> parseJSONObject(std::string_view text)
{
    auto value = parseJSON(text);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

bool isJSONObjectWithComments(std::string_view text)
{
    return !parseJSON(text) && parseJSONObjectAllowingComments(text);
}

std::optional<nlohmann::json> parseJSONObjectAllowingComments(std::string_view text)
{
    if (holdsNUL(text) || nestsTooDeeply(text)) return std::nullopt;
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false, /*ignore_comments=*/true);
    if (!value.is_object()) return std::nullopt;
    return value;
}

std::optional<double> numberOrBoolean(const nlohmann::json& object, const char* key)
{
    // `find` gives the end of anything that is no object.
    const auto member = object.find(key);
    if (member == object.end()) return std::nullopt;
    if (member->is_boolean()) return member->get<bool>() ? 1.0 : 0.0;
    if (member->is_number()) return member->get<double>();
    return std::nullopt;
}

}  // namespace skerrow
