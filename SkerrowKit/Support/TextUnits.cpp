/*
 * Measures, cuts, trims, classifies and folds UTF-8 text with the help of ICU. Work on characters
 * goes through UTF-16: the text is converted, a break iterator lists the boundaries, and the
 * pieces between them are converted back. Trimming and line splitting work on code points instead,
 * decoded straight from the bytes. The break iterator is shared by all calls on one thread, so
 * each use must set its own text before reading a boundary.
 */
#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <vector>

namespace skerrow::TextUnits {
namespace {

// Ill-formed bytes become U+FFFD here, so the functions built on this take any bytes. ICU's
// lengths are 32-bit, so the text must be shorter than 2 GiB.
icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

/// This thread's iterator over characters; null where ICU has none.
icu::BreakIterator* characterIterator()
{
    // An iterator is costly to create and must not be used by two threads at once, so each thread
    // makes one on first use and keeps it. The root locale makes the boundaries independent of the
    // user's language.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    return iterator.get();
}

/// Offsets (in UTF-16 units) of every character boundary, the start and the end included.
std::vector<int32_t> characterBoundaries(const icu::UnicodeString& text)
{
    icu::BreakIterator* iterator = characterIterator();
    std::vector<int32_t> boundaries;
    // An empty list means there is no iterator. Otherwise n characters give n + 1 boundaries:
    // "abc" gives 0, 1, 2 and 3, and empty text gives just 0.
    if (!iterator) return boundaries;
    // The iterator refers to the string instead of copying it, so after this function returns it
    // must not be moved again until a new text is set.
    iterator->setText(text);
    for (int32_t at = iterator->first(); at != icu::BreakIterator::DONE; at = iterator->next()) {
        boundaries.push_back(at);
    }
    return boundaries;
}

// Decodes the text, narrows it from both ends and encodes what is left, so ill-formed bytes come
// back as U+FFFD even in the middle. The second loop stops at `start`, so text made only of
// trimmed scalars gives an empty string.
template <typename Keep>
std::string trimmedWith(std::string_view text, Keep isTrimmed)
{
    const std::u32string all = scalars(text);
    std::size_t start = 0;
    std::size_t end = all.size();
    while (start < end && isTrimmed(all[start])) ++start;
    while (end > start && isTrimmed(all[end - 1])) --end;
    return utf8(std::u32string_view(all).substr(start, end - start));
}

}  // namespace

bool isValidUTF8(std::string_view text)
{
    int32_t at = 0;
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    while (at < length) {
        UChar32 c;
        // U8_NEXT moves `at` past the sequence it reads and gives a negative value for an
        // ill-formed one, such as a truncated sequence, an overlong form or an encoded surrogate.
        U8_NEXT(bytes, at, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::u32string scalars(std::string_view text)
{
    std::u32string out;
    // Each scalar uses up at least one byte, so this reservation is always enough.
    out.reserve(text.size());
    int32_t at = 0;
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    while (at < length) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return out;
}

std::string utf8(std::u32string_view scalars)
{
    std::string out;
    out.reserve(scalars.size());
    for (char32_t c : scalars) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
        uint8_t buffer[4];
        int32_t length = 0;
        [[maybe_unused]] UBool error = false;  // cannot happen: the scalar was made valid above
        U8_APPEND(buffer, length, 4, static_cast<UChar32>(c), error);
        (void)error;  // cannot happen: surrogates and out-of-range values were replaced above
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return out;
}

std::size_t characterCount(std::string_view text)
{
    if (text.empty()) return 0;
    const auto boundaries = characterBoundaries(unicode(text));
    // The boundaries enclose the characters: 4 of them mean 3 characters. Without an iterator the
    // count is 0.
    return boundaries.empty() ? 0 : boundaries.size() - 1;
}

bool hasAtMostCharacters(std::string_view text, std::size_t count)
{
    // Every character takes at least one byte.
    if (text.size() <= count) return true;
    icu::BreakIterator* iterator = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    // Walked in place over the UTF-8, so that a long text is neither converted nor read past the count.
    const std::unique_ptr<UText, decltype(&utext_close)> utf8(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close);
    // When the walk in place cannot start, the full count decides. With no iterator that count is
    // 0, so every limit is met.
    if (!iterator || U_FAILURE(status)) return characterCount(text) <= count;
    iterator->setText(utf8.get(), status);
    if (U_FAILURE(status)) return characterCount(text) <= count;
    // A new text starts at boundary 0, so each next() ends one character. With a count of 3 the
    // loop gives up once `seen` is 4, however long the text is.
    std::size_t seen = 0;
    for (int32_t at = iterator->next(); at != icu::BreakIterator::DONE && seen <= count; at = iterator->next()) {
        ++seen;
    }
    return seen <= count;
}

std::vector<std::string> characters(std::string_view text)
{
    std::vector<std::string> out;
    if (text.empty()) return out;
    const icu::UnicodeString all = unicode(text);
    const auto boundaries = characterBoundaries(all);
    for (std::size_t i = 1; i < boundaries.size(); ++i) {
        // The third argument is a length, not an end, hence the difference between neighbouring
        // boundaries.
        out.push_back(toUTF8(icu::UnicodeString(all, boundaries[i - 1], boundaries[i] - boundaries[i - 1])));
    }
    return out;
}

std::string prefixCharacters(std::string_view text, std::size_t count)
{
    const icu::UnicodeString all = unicode(text);
    const auto boundaries = characterBoundaries(all);
    // "abcd" has 5 boundaries: a count of 4 returns it whole, a count of 2 cuts at boundaries[2].
    // Without an iterator the list is empty, and the whole text is returned too.
    if (boundaries.size() <= count + 1) return toUTF8(all);
    return toUTF8(icu::UnicodeString(all, 0, boundaries[count]));
}

std::string suffixCharacters(std::string_view text, std::size_t count)
{
    const icu::UnicodeString all = unicode(text);
    const auto boundaries = characterBoundaries(all);
    if (boundaries.size() <= count + 1) return toUTF8(all);
    // The start is counted back from the final boundary: for "abcd" and a count of 1 the index is
    // 5 - 1 - 1 = 3, where "d" begins. A count of 0 starts at the end and gives an empty string.
    return toUTF8(icu::UnicodeString(all, boundaries[boundaries.size() - 1 - count]));
}

GeneralCategory generalCategory(char32_t scalar)
{
    switch (u_charType(static_cast<UChar32>(scalar))) {
    case U_UPPERCASE_LETTER: return GeneralCategory::Lu;
    case U_LOWERCASE_LETTER: return GeneralCategory::Ll;
    case U_TITLECASE_LETTER: return GeneralCategory::Lt;
    case U_MODIFIER_LETTER: return GeneralCategory::Lm;
    case U_OTHER_LETTER: return GeneralCategory::Lo;
    case U_NON_SPACING_MARK: return GeneralCategory::Mn;
    case U_COMBINING_SPACING_MARK: return GeneralCategory::Mc;
    case U_ENCLOSING_MARK: return GeneralCategory::Me;
    case U_DECIMAL_DIGIT_NUMBER: return GeneralCategory::Nd;
    case U_LETTER_NUMBER: return GeneralCategory::Nl;
    case U_OTHER_NUMBER: return GeneralCategory::No;
    case U_CONNECTOR_PUNCTUATION: return GeneralCategory::Pc;
    case U_DASH_PUNCTUATION: return GeneralCategory::Pd;
    case U_START_PUNCTUATION: return GeneralCategory::Ps;
    case U_END_PUNCTUATION: return GeneralCategory::Pe;
    case U_INITIAL_PUNCTUATION: return GeneralCategory::Pi;
    case U_FINAL_PUNCTUATION: return GeneralCategory::Pf;
    case U_OTHER_PUNCTUATION: return GeneralCategory::Po;
    case U_MATH_SYMBOL: return GeneralCategory::Sm;
    case U_CURRENCY_SYMBOL: return GeneralCategory::Sc;
    case U_MODIFIER_SYMBOL: return GeneralCategory::Sk;
    case U_OTHER_SYMBOL: return GeneralCategory::So;
    case U_SPACE_SEPARATOR: return GeneralCategory::Zs;
    case U_LINE_SEPARATOR: return GeneralCategory::Zl;
    case U_PARAGRAPH_SEPARATOR: return GeneralCategory::Zp;
    case U_CONTROL_CHAR: return GeneralCategory::Cc;
    case U_FORMAT_CHAR: return GeneralCategory::Cf;
    case U_SURROGATE: return GeneralCategory::Cs;
    case U_PRIVATE_USE_CHAR: return GeneralCategory::Co;
    // Unassigned code points end up here, with any value not listed above.
    default: return GeneralCategory::Cn;
    }
}

// The tab is a control character (Cc) by category, so it has to be named apart. The no-break space
// is Zs and counts as white space.
bool isWhitespace(char32_t scalar) { return scalar == U'\t' || generalCategory(scalar) == GeneralCategory::Zs; }

bool isNewline(char32_t scalar)
{
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
}

// The line and paragraph separators are Zl and Zp, not Zs, so isWhitespace alone would miss them.
bool isWhitespaceOrNewline(char32_t scalar) { return isWhitespace(scalar) || isNewline(scalar); }

std::string trimmed(std::string_view text) { return trimmedWith(text, isWhitespaceOrNewline); }

std::string trimmedSpaces(std::string_view text) { return trimmedWith(text, isWhitespace); }

// The result is a view into `text` and must not outlive its bytes. Every byte of a multi-byte
// UTF-8 sequence is 0x80 or above, so ASCII `characters` never match inside one.
std::string_view trimmedASCII(std::string_view text, std::string_view characters)
{
    const auto first = text.find_first_not_of(characters);
    // Empty text, or text made only of those bytes, leaves here, so the search from the end below
    // always finds a byte.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::vector<std::string> nonEmptyLines(std::string_view text)
{
    std::vector<std::string> lines;
    const auto length = static_cast<int32_t>(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    int32_t start = 0;
    int32_t at = 0;
    while (at < length) {
        // The piece must stop before the line end, which can be several bytes long: U+2028 takes
        // three.
        const int32_t scalarStart = at;
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        // In "a\r\n\nb" the "\r" ends "a", and the two "\n" each find an empty piece and only move
        // `start`, so the result is "a" and "b". Lines are cut from the original bytes, so
        // ill-formed sequences stay as they are.
        if (c >= 0 && isNewline(static_cast<char32_t>(c))) {
            if (scalarStart > start) lines.emplace_back(text.substr(start, scalarStart - start));
            start = at;
        }
    }
    // Adds a last line that has no line end after it.
    if (length > start) lines.emplace_back(text.substr(start));
    return lines;
}

std::string shortened(std::string_view text, std::size_t maxCharacters)
{
    if (characterCount(text) <= maxCharacters) return std::string(text);
    // Zero must leave before the unsigned subtraction below, which would wrap. With a maximum of
    // 4, "abcdef" becomes "abc…".
    if (maxCharacters == 0) return {};
    return prefixCharacters(text, maxCharacters - 1) + "\u2026";
}

std::string lowercased(std::string_view text) { return toUTF8(unicode(text).toLower(icu::Locale::getRoot())); }

// The result can be longer than the text: "ß" becomes "SS".
std::string uppercased(std::string_view text) { return toUTF8(unicode(text).toUpper(icu::Locale::getRoot())); }

// The locale changes the outcome: "i" becomes "İ" under "tr" but "I" under "en".
std::string uppercased(std::string_view text, const std::string& locale)
{
    return toUTF8(unicode(text).toUpper(icu::Locale(locale.c_str())));
}

std::string capitalized(std::string_view text, const std::string& locale)
{
    // With a null iterator ICU finds the words by itself. The rest of each word is lower-cased:
    // "hELLO world" becomes "Hello World".
    return toUTF8(unicode(text).toTitle(nullptr, icu::Locale(locale.c_str())));
}

std::string composed(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    // The instance belongs to ICU and must not be deleted.
    const icu::Normalizer2* compose = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const icu::UnicodeString normal = compose->normalize(unicode(text), status);
    // A failure gives the text back as it came, so callers still have something to show or
    // compare.
    return U_SUCCESS(status) ? toUTF8(normal) : std::string(text);
}

// Strings compare by unsigned bytes, and in UTF-8 that is the order of the code points. Both texts
// are composed anew at each call, which adds up when sorting long lists.
bool plainLess(std::string_view a, std::string_view b) { return composed(a) < composed(b); }

std::string foldedForSearch(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    // Decomposing has to come before the marks are dropped: it splits "é" into "e" and a combining
    // accent, which can then be left out. "Café" and "CAFE" both end as "cafe".
    icu::UnicodeString decomposed = U_SUCCESS(status) ? decompose->normalize(unicode(text), status) : unicode(text);
    // Covers a missing normalizer and a failed run alike; the search goes on, but precomposed
    // letters then keep their accents.
    if (U_FAILURE(status)) decomposed = unicode(text);
    icu::UnicodeString bare;
    for (int32_t at = 0; at < decomposed.length();) {
        const UChar32 scalar = decomposed.char32At(at);
        // Only non-spacing marks (Mn) are dropped; spacing (Mc) and enclosing (Me) marks stay.
        if (u_charType(scalar) != U_NON_SPACING_MARK) bare.append(scalar);
        // A scalar above U+FFFF takes two units; a step of one would read the same scalar twice.
        at += U16_LENGTH(scalar);
    }
    return toUTF8(bare.foldCase(U_FOLD_CASE_DEFAULT));
}

bool containsForSearch(std::string_view text, std::string_view part)
{
    // A byte match in valid UTF-8 is a match of whole code points. A part made only of non-spacing
    // marks folds to nothing and so is found in every text.
    return foldedForSearch(text).find(foldedForSearch(part)) != std::string::npos;
}

}  // namespace skerrow::TextUnits
