#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Pretty JSON as every stored file of ours and of the agents is written: two-space indent, keys sorted,
/// "/" unescaped, non-ASCII kept as UTF-8 (invalid bytes replaced), whole numbers without a fraction.
/// No final line feed: callers that store files add one where the format has it.
std::string prettyJSON(const nlohmann::json& value);

/// The same rules without any white space.
std::string compactJSON(const nlohmann::json& value);

/// The deepest nesting of arrays and objects read from outside (the top level counts as one). Every parse goes
/// through the two functions below, so no value we hold is deeper, and no recursive copy, comparison or writer
/// of one can run out of stack.
inline constexpr int maxJSONNesting = 512;

/// Parses text as JSON; nothing for text that is not JSON (a NUL byte anywhere included) or nests deeper than
/// `maxJSONNesting` (never throws).
std::optional<nlohmann::json> parseJSON(std::string_view text);

/// Parses text that must hold a JSON object; nothing for anything else.
std::optional<nlohmann::json> parseJSONObject(std::string_view text);

/// Whether text that is no JSON holds an object once its comments ("//" to the end of the line, "/* */") are
/// left out, as some agents read their own settings.
bool isJSONObjectWithComments(std::string_view text);

/// The object that text holds, with or without comments, as such an agent reads it; nothing for anything else.
std::optional<nlohmann::json> parseJSONObjectAllowingComments(std::string_view text);

/// An object's member read as a number the way the usage servers' and logs' own decoders read one: a Boolean
/// counts 1 or 0. Nothing when the value is no object, or the member is missing or of another type.
std::optional<double> numberOrBoolean(const nlohmann::json& object, const char* key);

}  // namespace skerrow
