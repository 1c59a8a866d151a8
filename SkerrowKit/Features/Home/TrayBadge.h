#pragma once

#include "SkerrowKit/Support/FileKind.h"

#include <string>
#include <string_view>

namespace skerrow {

/// The short type label the tray draws on a file, from its kind and its name.
namespace TrayBadge {

/// The colour family of a badge; the tray cell picks the colours.
enum class Tone { red, blue, gray };

struct Badge {
    std::string text;
    Tone tone = Tone::gray;

    bool operator==(const Badge&) const = default;
};

/// "PASTA" for a folder and "LINK" for a link, whatever their names, in gray; for a file "PDF" red, "IMG" blue
/// for images, the extension's first four characters upper-cased in gray, "ARQ" gray without an extension. The
/// extension is compared in lower case.
Badge badge(std::string_view fileName, FileKind kind = FileKind::file);

}  // namespace TrayBadge
}  // namespace skerrow
