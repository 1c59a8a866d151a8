/*
 * Makes foreign text fit for one drawn line: `clean` cuts it, decodes it to scalars, drops
 * direction marks, turns controls and line separators into spaces, and shortens the result.
 */
#include "SkerrowKit/Support/DisplayLine.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::DisplayLine {

bool isDirectionMark(char32_t scalar)
{
    return scalar == 0x061C || scalar == 0x200E || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E) ||
           (scalar >= 0x2066 && scalar <= 0x2069);
}

std::string clean(std::string_view text, std::size_t limit)
{
    std::u32string kept;
    kept.reserve(text.size());
    // Cutting to `limit * 8` bytes first, 2400 by default, bounds the decoding however long the
    // text is; `shortened` then applies the limit itself.
    for (const char32_t scalar : TextUnits::scalars(text.substr(0, limit * 8))) {
        if (isDirectionMark(scalar)) continue;
        const GeneralCategory category = TextUnits::generalCategory(scalar);
        const bool breaksTheLine = category == GeneralCategory::Cc || category == GeneralCategory::Zl ||
                                   category == GeneralCategory::Zp || scalar == 0x0085;
        kept.push_back(breaksTheLine ? U' ' : scalar);
    }
    return TextUnits::shortened(TextUnits::utf8(kept), limit);
}

}  // namespace skerrow::DisplayLine
