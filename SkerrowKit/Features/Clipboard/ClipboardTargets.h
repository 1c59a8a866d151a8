#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The desktop's clipboard formats (X11 targets, MIME names) as the history's type names, and the reading of
/// their file lists.
namespace ClipboardTargets {

/// Everything this program puts on the clipboard carries it, so that its own copies are not recorded again.
inline constexpr std::string_view ownMarker = "application/x-brimlet-own";
/// Password managers mark a secret copy with this format holding "secret".
inline constexpr std::string_view passwordHint = "x-kde-passwordManagerHint";

/// The type names of a copy's formats, in order and without repeats: pictures as "public.png" and the like, texts
/// as "public.utf8-plain-text", file lists as "public.file-url", a password hint holding "secret" (or one that
/// could not be read, `hintValue` absent) as the concealed type; any other format under its own name.
std::vector<std::string> typeNames(const std::vector<std::string>& targets,
                                   const std::optional<std::string>& hintValue);
/// The format to read the text from, best first: UTF-8, then Latin-1 ("STRING"); nothing when there is none.
std::optional<std::string> textTarget(const std::vector<std::string>& targets);
/// Whether a text target holds Latin-1 rather than UTF-8.
bool isLatin1(std::string_view target);
/// PNG, else TIFF.
std::optional<std::string> imageTarget(const std::vector<std::string>& targets);
/// "text/uri-list", else the file managers' "x-special/gnome-copied-files".
std::optional<std::string> filesTarget(const std::vector<std::string>& targets);
/// The paths of a file list in either format; none unless every entry is a local file URL.
std::vector<std::string> filePaths(std::string_view target, std::string_view list);

}  // namespace ClipboardTargets
}  // namespace skerrow
