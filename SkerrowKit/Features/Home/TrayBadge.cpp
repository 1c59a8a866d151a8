/*
 * Picks a tray badge in steps: the kind settles folders and links, then the lower-cased extension
 * is tried as PDF, as an image, and last shown as itself.
 */
#include "SkerrowKit/Features/Home/TrayBadge.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>

namespace skerrow::TrayBadge {
namespace {

// Entries must be lower case without a dot, because they are compared with the lower-cased
// extension.
constexpr std::array<std::string_view, 9> imageExtensions = {"png",  "jpg", "jpeg", "heic", "gif",
                                                             "tiff", "tif", "webp", "bmp"};

/// The part after the last dot of the last component; none for a name that only begins with its dot.
std::string extensionOf(std::string_view fileName)
{
    const std::string name = lastPathComponent(fileName);
    const auto dot = name.rfind('.');
    // ".bashrc" has no extension, "archive.tar.gz" has "gz", and a name ending in a dot gives an
    // empty one, which is badged like none.
    if (dot == std::string::npos || dot == 0) return "";
    return name.substr(dot + 1);
}

}  // namespace

Badge badge(std::string_view fileName, FileKind kind)
{
    switch (kind) {
    case FileKind::folder: return {L("PASTA"), Tone::gray};
    case FileKind::link: return {L("LINK"), Tone::gray};
    case FileKind::file: break;
    }
    const std::string extension = TextUnits::lowercased(extensionOf(fileName));
    if (extension.empty()) return {"ARQ", Tone::gray};
    if (extension == "pdf") return {"PDF", Tone::red};
    if (std::find(imageExtensions.begin(), imageExtensions.end(), extension) != imageExtensions.end()) {
        return {"IMG", Tone::blue};
    }
    // Cut to four first and then raised: "markdown" shows "MARK".
    return {TextUnits::uppercased(TextUnits::prefixCharacters(extension, 4)), Tone::gray};
}

}  // namespace skerrow::TrayBadge
