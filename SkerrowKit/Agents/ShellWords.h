#pragma once

#include <string_view>
#include <vector>

namespace skerrow {

/// A shell line cut the way the permission risk reads it, as views into the line; quotes are not interpreted.
namespace ShellWords {

/// The piece without the quotes at its ends.
std::string_view withoutQuotesAtEnds(std::string_view piece);
/// The words of a segment, cut at spaces and tabs, each without the quotes at its ends.
std::vector<std::string_view> words(std::string_view segment);
/// White space at the start or the end of a text, read one scalar at a time so that only what goes is read.
/// Invalid UTF-8 stops the reading; the lines read here went through ICU, which leaves none.
std::string_view withoutLeadingSpaces(std::string_view word);
std::string_view withoutTrailingSpaces(std::string_view word);
/// The segments of a line: cut at the list, pipe, substitution and grouping characters, each without the white
/// space at its ends, empty ones dropped.
std::vector<std::string_view> segments(std::string_view line);

}  // namespace ShellWords
}  // namespace skerrow
