/*
 * Classifies Bluetooth devices from their class numbers and picks a symbol and a presentable name
 * for them. The functions keep no state; the kind found from the class serves symbol as the
 * fallback when the name isn't recognised.
 */
#include "SkerrowKit/Features/Bluetooth/Bluetooth.h"

#include "SkerrowKit/Support/DisplayLine.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skerrow::Bluetooth {

Kind kind(std::uint32_t major, std::uint32_t minor)
{
    if (major == 4) return Kind::audio;
    if (major == 5) {
        // The keyboard bit is tested first, so a device with both bits set counts as a keyboard.
        if (minor & 0x10) return Kind::keyboard;
        if (minor & 0x20) return Kind::mouse;
    }
    return Kind::other;
}

// For example, 0x2540 gives major 5 and minor 0x10, a keyboard; the masks drop the bits above each
// field.
Kind kindOfClass(std::uint32_t classOfDevice) { return kind((classOfDevice >> 8) & 0x1F, (classOfDevice >> 2) & 0x3F); }

std::string symbol(std::string_view name, Kind kind)
{
    std::string lower(name);
    // Lowers ASCII letters only, leaving the bytes of other UTF-8 characters intact.
    std::ranges::transform(lower, lower.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    // The first match wins, so the longer AirPods names must stand before the plain one.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> byName = {{
        {"airpods max", "airpodsmax"},
        {"airpods pro", "airpodspro"},
        {"airpods", "airpods"},
        {"beats", "beats.headphones"},
    }};
    for (const auto& [part, symbol] : byName) {
        if (lower.find(part) != std::string::npos) return std::string(symbol);
    }
    switch (kind) {
    case Kind::audio: return "headphones";
    case Kind::keyboard: return "keyboard";
    case Kind::mouse: return "computermouse";
    case Kind::other: break;
    }
    return "dot.radiowaves.left.and.right";
}

std::string cleanName(std::string_view name)
{
    std::string line = DisplayLine::clean(name, nameLimit);
    const auto first = line.find_first_not_of(' ');
    // A name of nothing but spaces becomes empty.
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

}  // namespace skerrow::Bluetooth
