/*
 * Translates the target names of an X11 selection into type names for the clipboard's content, and
 * chooses which target to request for text, images or files. typeNames describes what is on offer;
 * textTarget, imageTarget and filesTarget each return the most preferred target offered, or
 * nothing. The contents of a file list go through filePaths, which decodes them line by line with
 * localPath.
 */
#include "SkerrowKit/Features/Clipboard/ClipboardTargets.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>
#include <utility>

namespace skerrow::ClipboardTargets {
namespace {

constexpr std::string_view plainText = "public.utf8-plain-text";
constexpr std::string_view uriList = "text/uri-list";
constexpr std::string_view gnomeFiles = "x-special/gnome-copied-files";

// Two targets share public.heic; when both are offered, typeNames lists it once.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> pictures = {{
    {"image/png", "public.png"},
    {"image/tiff", "public.tiff"},
    {"image/jpeg", "public.jpeg"},
    {"image/heic", "public.heic"},
    {"image/heif", "public.heic"},
}};
// In order of preference, as textTarget walks it; STRING comes last because it is Latin-1 and
// holds fewer characters.
constexpr std::array<std::string_view, 5> texts = {"UTF8_STRING", "text/plain;charset=utf-8",
                                                   "text/plain;charset=UTF-8", "text/plain", "STRING"};
/// The selection protocol's own targets, which say nothing of the content.
constexpr std::array<std::string_view, 5> protocol = {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "DELETE"};

bool isOneOf(std::string_view value, auto const& list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The path of a local file URL, unescaped; nothing for anything else.
std::optional<std::string> localPath(std::string_view url)
{
    constexpr std::string_view scheme = "file://";
    if (url.size() < scheme.size() || TextUnits::lowercased(url.substr(0, scheme.size())) != scheme) {
        return std::nullopt;
    }
    std::string_view rest = url.substr(scheme.size());
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Two digits must follow: a "%4" at the end has i + 2 equal to the size and is refused.
        if (i + 2 >= rest.size() || hexValue(rest[i + 1]) < 0 || hexValue(rest[i + 2]) < 0) return std::nullopt;
        const char byte = static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
        // A zero byte would cut the path short wherever it is used as a C string.
        if (byte == '\0') return std::nullopt;
        path += byte;
        i += 2;
    }
    return path;
}

}  // namespace

std::vector<std::string> typeNames(const std::vector<std::string>& targets, const std::optional<std::string>& hintValue)
{
    std::vector<std::string> names;
    const auto add = [&names](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    };
    for (const auto& target : targets) {
        if (isOneOf(target, protocol)) continue;
        const auto picture = std::find_if(pictures.begin(), pictures.end(),
                                          [&target](const auto& pair) { return pair.first == target; });
        if (picture != pictures.end()) add(picture->second);
        else if (isOneOf(target, texts)) add(plainText);
        else if (target == uriList || target == gnomeFiles) add("public.file-url");
        else if (target == passwordHint) {
            // With no hint value to read, the content is treated as secret; a value other than
            // "secret" adds no name.
            if (!hintValue || TextUnits::trimmed(*hintValue) == "secret") add("org.nspasteboard.ConcealedType");
        } else add(target);
    }
    return names;
}

std::optional<std::string> textTarget(const std::vector<std::string>& targets)
{
    // The preferences form the outer loop, so the order of the offer does not matter.
    for (const auto candidate : texts) {
        if (isOneOf(candidate, targets)) return std::string(candidate);
    }
    return std::nullopt;
}

bool isLatin1(std::string_view target) { return target == "STRING"; }

std::optional<std::string> imageTarget(const std::vector<std::string>& targets)
{
    // Narrower than the pictures table: an offer of image/jpeg alone gets a type name but no
    // target here.
    for (const std::string_view candidate : {"image/png", "image/tiff"}) {
        if (isOneOf(candidate, targets)) return std::string(candidate);
    }
    return std::nullopt;
}

std::optional<std::string> filesTarget(const std::vector<std::string>& targets)
{
    for (const std::string_view candidate : {uriList, gnomeFiles}) {
        if (isOneOf(candidate, targets)) return std::string(candidate);
    }
    return std::nullopt;
}

std::vector<std::string> filePaths(std::string_view target, std::string_view list)
{
    std::vector<std::string> paths;
    std::size_t start = 0;
    bool first = true;
    // The last line sets start to size + 1, which ends the loop; a list ending in a line feed
    // yields one more, empty line, skipped below.
    while (start <= list.size()) {
        std::size_t end = list.find('\n', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view line = list.substr(start, end - start);
        start = end + 1;
        // URI lists end their lines in CR LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        // The file managers' list begins with the operation, "copy" or "cut".
        const bool operation = first && target == gnomeFiles;
        first = false;
        if (operation || line.empty() || line.starts_with('#')) continue;
        auto path = localPath(line);
        // One entry that is not a local file rejects the whole list, so a caller never gets part
        // of a copy.
        if (!path) return {};
        paths.push_back(std::move(*path));
    }
    return paths;
}

}  // namespace skerrow::ClipboardTargets
