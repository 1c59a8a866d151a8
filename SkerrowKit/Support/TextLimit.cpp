/*
 * Shortens text to a limit counted in characters as users see them, cutting through TextUnits and
 * trimming the kept part by code points before the ellipsis goes on.
 */
#include "SkerrowKit/Support/TextLimit.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::TextLimit {

namespace {

bool isTrimmed(char32_t scalar)
{
    return TextUnits::isWhitespace(scalar) || std::u32string_view(U",;:.-").find(scalar) != std::u32string_view::npos;
}

}  // namespace

std::string cut(std::string_view text, std::size_t limit)
{
    if (TextUnits::hasAtMostCharacters(text, limit)) return std::string(text);
    // One character is kept free for the ellipsis.
    std::string head = TextUnits::prefixCharacters(text, limit - 1);
    if (const std::size_t space = head.rfind(' '); space != std::string::npos) {
        std::string candidate = head.substr(0, space);
        // With a limit of 10, "a bcdefghijkl" has its last space after 1 character, fewer than 5,
        // so the long word is cut instead.
        if (TextUnits::characterCount(candidate) >= limit / 2) head = std::move(candidate);
    }
    std::u32string scalars = TextUnits::scalars(head);
    std::size_t begin = 0, end = scalars.size();
    while (begin < end && isTrimmed(scalars[begin])) ++begin;
    while (end > begin && isTrimmed(scalars[end - 1])) --end;
    return TextUnits::utf8(std::u32string_view(scalars).substr(begin, end - begin)) + "…";
}

}  // namespace skerrow::TextLimit
