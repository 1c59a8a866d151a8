/*
 * Reads a hex colour text into channels from 0 to 1. The text is first brought to six or eight
 * characters, then read as one integer, from which opacity and the colour bytes are taken. Text
 * that fails the length check or the number reading gives no colour.
 */
#include "SkerrowKit/Features/Clipboard/HexColor.h"

#include <cstdint>
#include <string>

namespace skerrow {
namespace {

/// An unsigned hexadecimal number after an optional sign; "-" only for zero.
std::optional<std::uint64_t> hexNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        // With at most eight digits, as parse passes, the value stays within 32 bits and cannot
        // overflow.
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    if (negative && value != 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<HexColor> HexColor::parse(std::string_view text)
{
    if (text.starts_with('#')) text.remove_prefix(1);
    std::string digits(text);
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    auto value = hexNumber(digits);
    if (!value) return std::nullopt;
    double opacity = 1;
    if (digits.size() == 8) {
        // The lowest byte is opacity: "ff00aa80" gives 0x80 / 255, about 0.5. The shift then
        // leaves ff00aa, so the channel shifts below fit both lengths.
        opacity = static_cast<double>(*value & 0xFF) / 255;
        *value >>= 8;
    }
    const auto channel = [&value](int shift) { return static_cast<double>((*value >> shift) & 0xFF) / 255; };
    return HexColor{channel(16), channel(8), channel(0), opacity};
}

}  // namespace skerrow
