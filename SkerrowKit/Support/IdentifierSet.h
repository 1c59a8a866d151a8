#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// A set of application identifiers as one stored text: sorted, joined by "," without spaces.
namespace IdentifierSet {

std::string encode(const std::set<std::string>& identifiers);
/// Splits at ",", trims spaces and tabs (line breaks stay), drops empty pieces.
std::set<std::string> decode(std::optional<std::string_view> stored);

}  // namespace IdentifierSet
}  // namespace skerrow
