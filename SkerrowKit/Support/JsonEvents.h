#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace skerrow {

/// A reader that takes JSON as a stream of events and keeps only what it wants, for large outside text where
/// building the whole value would cost more than the few members read.
using JsonEvents = nlohmann::json_sax<nlohmann::json>;

/// Feeds the text to `events`, refusing text that nests deeper than `maxJSONNesting` or holds a NUL as
/// `parseJSON` does. False when the text is not JSON, nests too deeply, or `events` stopped the reading by
/// answering false.
bool parseJSONEvents(std::string_view text, JsonEvents& events);

}  // namespace skerrow
