/*
 * Converts the stay-awake mode to and from its stored text and answers whether it holds at a given
 * time. The time comes in as an argument and no mode changes by itself, so a passed end takes
 * effect when a caller asks. An end equal to `now` already counts as over, in reading, normalizing
 * and holding alike.
 */
#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace skerrow {
namespace {

// Empty pieces are skipped, so "until::5" splits like "until:5" and a trailing colon adds nothing.
// The views point into `text`, which must outlive them.
std::vector<std::string_view> nonEmptyPieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const auto colon = text.find(':');
        const auto piece = text.substr(0, colon);
        if (!piece.empty()) pieces.push_back(piece);
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    return pieces;
}

/// A whole text as a number, without the locale; one leading "+" is allowed.
std::optional<double> wholeNumber(std::string_view text)
{
    // `from_chars` accepts a minus but no plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Leftover characters spoil the whole text: "12x" is nothing, not 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Digits with an optional sign in 64 bits; anything else is 0.
long long wholeHours(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return 0;
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    // The negative range reaches one further, so the smallest 64-bit value is still read; negating
    // it unsigned avoids a signed overflow.
    if (magnitude > largest + (negative ? 1 : 0)) return 0;
    return negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
}

/// End dates that can be written back as whole 64-bit seconds; others make the text unreadable.
bool storable(double seconds) { return std::isfinite(seconds) && std::fabs(seconds) < 9.0e15; }

}  // namespace

StayAwakeMode StayAwakeMode::fromStored(std::optional<std::string_view> text, Date now)
{
    if (!text) return off();
    if (*text == "agent") return whileAgent();
    if (*text == "forever") return forever_();
    constexpr std::string_view prefix = "until:";
    if (!text->starts_with(prefix)) return off();
    const auto pieces = nonEmptyPieces(text->substr(prefix.size()));
    if (pieces.empty()) return off();
    const auto seconds = wholeNumber(pieces[0]);
    // `from_chars` also reads "inf" and "nan"; the range test keeps them, and ends too large for
    // the integer cast in `stored()`, out of a mode.
    if (!seconds || !storable(*seconds)) return off();
    const Date end{*seconds};
    long long hours = 0;
    // Without an hours piece, the count comes from the time left: 100 minutes is 1.67, rounds to 2
    // and gives 3, while 80 minutes rounds to 1 and gives 1.
    if (pieces.size() == 1) hours = std::round((end - now) / 3600) >= 2 ? 3 : 1;
    else hours = wholeHours(pieces[1]);
    if (now >= end) return off();
    return until(end, hours);
}

std::string StayAwakeMode::stored() const
{
    switch (kind) {
    case Kind::off: return "off";
    case Kind::whileAgent: return "agent";
    case Kind::forever_: return "forever";
    case Kind::until: break;
    }
    // The fraction of a second is lost, so a mode read back may differ from the one written.
    const auto seconds = static_cast<long long>(std::trunc(end.secondsSince1970));
    return "until:" + std::to_string(seconds) + ":" + std::to_string(hours);
}

StayAwakeMode StayAwakeMode::normalized(Date now) const
{
    if (kind == Kind::until && end <= now) return off();
    return *this;
}

bool StayAwakeMode::shouldHold(Date now, bool agentActive) const
{
    switch (kind) {
    case Kind::off: return false;
    case Kind::whileAgent: return agentActive;
    case Kind::forever_: return true;
    case Kind::until: return now < end;
    }
    return false;
}

}  // namespace skerrow
