#pragma once

#include <string>
#include <string_view>

namespace skerrow {

/// The short type label the tray draws on a file, from its name alone.
namespace TrayBadge {

/// The colour family of a badge; the tray cell picks the colours.
enum class Tone { red, blue, gray };

struct Badge {
    std::string text;
    Tone tone = Tone::gray;

    bool operator==(const Badge&) const = default;
};

/// "PDF" red, "IMG" blue for images, the extension's first four characters upper-cased in gray, "ARQ" gray
/// without an extension. The extension is compared in lower case.
Badge badge(std::string_view fileName);

}  // namespace TrayBadge
}  // namespace skerrow
