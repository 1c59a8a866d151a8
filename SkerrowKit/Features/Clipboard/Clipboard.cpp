/*
 * Settles whether clipboard content is to be ignored and what kind it is. shouldIgnore turns away
 * private types and listed applications; classify picks the kind from the type names, the string
 * and the presence of files, using isHexColor and isLink on the trimmed string. limit reads the
 * stored history size, falling back to the default.
 */
#include "SkerrowKit/Features/Clipboard/Clipboard.h"

#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/URLComponents.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow::Clipboard {
namespace {

bool isHexDigit(char32_t c)
{
    const auto within = [c](char32_t low, char32_t high) { return c >= low && c <= high; };
    // Beyond ASCII, the full-width digits and the full-width letters A to F in both cases count.
    return within(U'0', U'9') || within(U'a', U'f') || within(U'A', U'F') || within(U'\uFF10', U'\uFF19') ||
           within(U'\uFF21', U'\uFF26') || within(U'\uFF41', U'\uFF46');
}

bool isAnyWhitespace(char32_t c)
{
    if (TextUnits::isWhitespaceOrNewline(c)) return true;
    const GeneralCategory category = TextUnits::generalCategory(c);
    // The separators, and the controls that count as white space (the vertical tab, the file and group marks).
    return category == GeneralCategory::Zs || category == GeneralCategory::Zl || category == GeneralCategory::Zp ||
           (c >= 0x1C && c <= 0x1F);
}

/// Non-ASCII bytes percent-escaped, as lenient URL parsers take them in hosts and paths.
std::string escapedNonASCII(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += '%';
            // High half first: byte 0xC3 gives "%C3". Without the unsigned cast above, a negative
            // char would pass the ASCII test.
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

std::set<std::string> defaultIgnoredApps()
{
    return {"com.apple.Passwords",
            "com.apple.keychainaccess",
            "keepassxc",
            "keepassx",
            "seahorse",
            "bitwarden",
            "1password"};
}

int limit(const std::optional<nlohmann::json>& stored)
{
    if (!stored || !stored->is_number_integer()) return defaultLimit;
    const auto value = stored->get<std::int64_t>();
    // Compared as 64 bits and narrowed only after a match; a number that is not an option gives
    // the default, not the nearest one.
    return std::find(limitOptions.begin(), limitOptions.end(), value) != limitOptions.end() ? static_cast<int>(value)
                                                                                            : defaultLimit;
}

bool shouldIgnore(const std::vector<std::string>& types, const std::optional<std::string>& sourceApp,
                  const std::set<std::string>& ignoredApps)
{
    for (const auto& type : types) {
        if (std::find(privateTypes.begin(), privateTypes.end(), type) != privateTypes.end()) return true;
    }
    // An unknown source is not ignored; the names are compared exactly, case included.
    return sourceApp && ignoredApps.contains(*sourceApp);
}

std::optional<ClipItem::Kind> classify(const std::vector<std::string>& types, const std::optional<std::string>& string,
                                       bool hasFiles)
{
    using Kind = ClipItem::Kind;
    if (hasFiles) return Kind::file;
    const bool picture = std::any_of(types.begin(), types.end(), [](const std::string& type) {
        return std::find(pictureTypes.begin(), pictureTypes.end(), type) != pictureTypes.end();
    });
    // A string outranks a picture: picture types decide only when there is no string.
    if (!string) return picture ? std::optional(Kind::image) : std::nullopt;
    const std::string trimmed = TextUnits::trimmed(*string);
    if (trimmed.empty()) return std::nullopt;
    if (isHexColor(trimmed)) return Kind::color;
    if (isLink(trimmed)) return Kind::url;
    return Kind::text;
}

bool isHexColor(std::string_view text)
{
    if (!text.starts_with('#')) return false;
    // Counted in code points, as a full-width digit takes three bytes in UTF-8.
    const std::u32string digits = TextUnits::scalars(text.substr(1));
    if (digits.size() != 3 && digits.size() != 6 && digits.size() != 8) return false;
    return std::all_of(digits.begin(), digits.end(), isHexDigit);
}

bool isLink(std::string_view text)
{
    const std::u32string scalars = TextUnits::scalars(text);
    // Must run before the escaping, which would turn a no-break space into "%C2%A0" and hide it
    // from this test.
    if (scalars.empty() || std::any_of(scalars.begin(), scalars.end(), isAnyWhitespace)) return false;
    const auto url = URLComponents::parse(escapedNonASCII(text));
    if (!url || !url->scheme || !url->host || url->host->empty()) return false;
    const std::string scheme = TextUnits::lowercased(*url->scheme);
    return scheme == "http" || scheme == "https";
}

}  // namespace skerrow::Clipboard
