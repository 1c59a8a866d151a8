/*
 * Sums glyph advances over UTF-16 text, joining surrogate pairs into one character before the
 * lookup, and rounds the total up.
 */
#include "SkerrowKit/Design/WingMetrics.h"

#include <cmath>

namespace skerrow::WingMetrics {
namespace {

// The top six bits tell the halves apart: 0xD83D masks to 0xD800, 0xDE00 to 0xDC00.
bool isHighSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xD800; }
bool isLowSurrogate(char16_t unit) { return (unit & 0xFC00) == 0xDC00; }

}  // namespace

double width(std::u16string_view text, double pointSize, const AdvanceLookup& advance)
{
    double sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The low half of a pair adds nothing: the pair was counted at its high half.
        if (isLowSurrogate(unit)) continue;
        std::optional<double> step;
        if (isHighSurrogate(unit)) {
            if (i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
                // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                const char32_t character = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                           (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                step = advance(character);
            }
        } else {
            step = advance(unit);
        }
        // A high half without its partner was never looked up, so it takes the fallback too.
        sum += step.value_or(pointSize * 1.3);
    }
    return std::ceil(sum);
}

}  // namespace skerrow::WingMetrics
