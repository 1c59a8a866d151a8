/*
 * Estimates a card's body height by counting characters per line, without measuring any font.
 */
#include "SkerrowKit/Activity/NotificationCard.h"

#include "SkerrowKit/Activity/NotificationBody.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {

int NotificationCard::bodyLines() const
{
    if (body.empty()) return 0;
    if (NotificationBody::voice(body)) return 1;
    std::size_t lines = 0;
    std::u32string line;
    const auto addLine = [&] {
        if (line.empty()) return;
        const std::size_t count = TextUnits::characterCount(TextUnits::utf8(line));
        // Rounds up: 42 characters give 83 / 42 = 1 line, 43 give 84 / 42 = 2.
        lines += std::max<std::size_t>(1,
                                       (count + NotificationBody::charsPerLine - 1) / NotificationBody::charsPerLine);
        line.clear();
    };
    for (const char32_t scalar : TextUnits::scalars(body)) {
        if (TextUnits::isNewline(scalar)) addLine();
        else line.push_back(scalar);
        // Two is the cap, so the rest of a long body need not be scanned.
        if (lines >= 2) return 2;
    }
    addLine();
    // A body of newlines alone adds no line, yet still reserves one.
    return lines < 2 ? 1 : 2;
}

}  // namespace skerrow
