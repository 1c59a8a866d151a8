#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// Unicode general categories, as ICU reports them.
enum class GeneralCategory {
    Lu,
    Ll,
    Lt,
    Lm,
    Lo,
    Mn,
    Mc,
    Me,
    Nd,
    Nl,
    No,
    Pc,
    Pd,
    Ps,
    Pe,
    Pi,
    Pf,
    Po,
    Sm,
    Sc,
    Sk,
    So,
    Zs,
    Zl,
    Zp,
    Cc,
    Cf,
    Cs,
    Co,
    Cn,
};

/// Text measured the way users see it. "Characters" are extended grapheme clusters; "scalars" are code points.
/// Every function takes UTF-8; invalid bytes count as U+FFFD.
namespace TextUnits {

bool isValidUTF8(std::string_view text);

std::u32string scalars(std::string_view text);
std::string utf8(std::u32string_view scalars);

std::size_t characterCount(std::string_view text);
/// `characterCount(text) <= count`, in time bounded by `count` characters rather than by the text.
bool hasAtMostCharacters(std::string_view text, std::size_t count);
/// The characters of the text in order, each as its UTF-8 bytes.
std::vector<std::string> characters(std::string_view text);
/// The first `count` characters (all of the text when it has fewer).
std::string prefixCharacters(std::string_view text, std::size_t count);
/// The last `count` characters.
std::string suffixCharacters(std::string_view text, std::size_t count);

GeneralCategory generalCategory(char32_t scalar);

/// Space separators and the tab.
bool isWhitespace(char32_t scalar);
/// U+000A to U+000D, U+0085, U+2028 and U+2029.
bool isNewline(char32_t scalar);
bool isWhitespaceOrNewline(char32_t scalar);

/// The text without white space and line ends at either end.
std::string trimmed(std::string_view text);
/// The text without space separators and tabs at either end (line ends kept).
std::string trimmedSpaces(std::string_view text);
/// The text without the ASCII bytes of `characters` at either end; the rest stays as it came, UTF-8 or not.
std::string_view trimmedASCII(std::string_view text, std::string_view characters = " \t");

/// The pieces between line ends, empty pieces left out ("\r\n" ends one line).
std::vector<std::string> nonEmptyLines(std::string_view text);

/// The text whole when it has at most `maxCharacters` characters, else its first `maxCharacters` - 1 characters
/// and "…".
std::string shortened(std::string_view text, std::size_t maxCharacters);

/// Locale-independent case mapping.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
/// Case mapping by a locale's rules ("pt_BR"), and the first letter of each word in capitals.
std::string uppercased(std::string_view text, const std::string& locale);
std::string capitalized(std::string_view text, const std::string& locale);

/// The canonically composed form (NFC): two texts that read the same compare equal in it.
std::string composed(std::string_view text);
/// Plain text order: the code points of the composed forms, not a locale's collation ("Z" before "a").
bool plainLess(std::string_view a, std::string_view b);

/// The text as a search compares it: case folded, accents and other combining marks dropped, no locale.
std::string foldedForSearch(std::string_view text);
/// Whether `text` holds `part` once both are folded for search; an empty part is held by every text.
bool containsForSearch(std::string_view text, std::string_view part);

}  // namespace TextUnits
}  // namespace skerrow
