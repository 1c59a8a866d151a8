/*
 * Cuts a shell line into segments and words without copying: the results are views, so the text
 * passed in must outlive them. A segment is what lies between two separators, trimmed at both ends
 * by the two space functions, which share the same test for white space. Splitting a segment into
 * words is a separate step that looks only at spaces and tabs. Quotes protect nothing, so a quoted
 * text holding a blank or a semicolon is cut there as well.
 */
#include "SkerrowKit/Agents/ShellWords.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace skerrow::ShellWords {

std::string_view withoutQuotesAtEnds(std::string_view piece)
{
    // An empty or all-quotes piece ends here, so the second search always finds a character.
    // Quotes need not pair up: "'a" gives a.
    const auto first = piece.find_first_not_of("\"'");
    if (first == std::string_view::npos) return {};
    return piece.substr(first, piece.find_last_not_of("\"'") - first + 1);
}

std::vector<std::string_view> words(std::string_view segment)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t count = 0;
    for (std::size_t at = 0; at < segment.size(); ++at) {
        // Counts word starts: a non-blank at the very start or right after a blank, so "ls  -la"
        // counts 2.
        count += !blank(segment[at]) && (at == 0 || blank(segment[at - 1]));
    }
    std::vector<std::string_view> out;
    out.reserve(count);  // no copying as the list grows
    std::size_t at = 0;
    while (at < segment.size()) {
        while (at < segment.size() && blank(segment[at])) ++at;
        // Without this, blanks at the end would add an empty word.
        if (at == segment.size()) break;
        const std::size_t start = at;
        while (at < segment.size() && !blank(segment[at])) ++at;
        out.push_back(withoutQuotesAtEnds(segment.substr(start, at - start)));
    }
    return out;
}

std::string_view withoutLeadingSpaces(std::string_view word)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    const auto length = static_cast<int32_t>(word.size());
    int32_t at = 0;
    while (at < length) {
        int32_t next = at;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        // The macro has already moved next past this scalar; at follows only if it is white space,
        // so the first scalar to keep stays in.
        if (c < 0 || !TextUnits::isWhitespace(static_cast<char32_t>(c))) break;
        at = next;
    }
    return word.substr(static_cast<std::size_t>(at));
}

std::string_view withoutTrailingSpaces(std::string_view word)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(word.data());
    auto end = static_cast<int32_t>(word.size());
    while (end > 0) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, 0, previous, c);
        if (c < 0 || !TextUnits::isWhitespace(static_cast<char32_t>(c))) break;
        end = previous;
    }
    return word.substr(0, static_cast<std::size_t>(end));
}

std::vector<std::string_view> segments(std::string_view line)
{
    const auto separates = [](char c) {
        return c == ';' || c == '&' || c == '|' || c == '\n' || c == '`' || c == '(' || c == ')';
    };
    std::vector<std::string_view> out;
    out.reserve(1 + static_cast<std::size_t>(std::count_if(line.begin(), line.end(), separates)));
    std::size_t start = 0;
    // Runs one step past the last character, so the end of the line closes the last segment. In "a
    // && b" the empty piece between the two "&" is dropped, leaving "a" and "b".
    for (std::size_t at = 0; at <= line.size(); ++at) {
        if (at < line.size() && !separates(line[at])) continue;
        const std::string_view segment = withoutTrailingSpaces(withoutLeadingSpaces(line.substr(start, at - start)));
        if (!segment.empty()) out.push_back(segment);
        start = at + 1;
    }
    return out;
}

}  // namespace skerrow::ShellWords
