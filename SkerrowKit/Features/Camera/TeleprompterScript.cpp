/*
 * Turns a script into display lines and into the counts and times shown for it. `lines` takes
 * words from `paragraphs`, which measures them in user-perceived characters, and packs them
 * greedily up to the width. The counting functions work on the raw text instead and need no ICU
 * boundaries. `wordCount` serves single wrapped lines, `totalWords` the whole script, and each has
 * its own idea of what separates words.
 */
#include "SkerrowKit/Features/Camera/TeleprompterScript.h"

#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace skerrow::TeleprompterScript {

namespace {

bool isWordBreak(char32_t scalar) { return scalar == U' ' || scalar == U'\t'; }

/// A word with its length in characters.
struct Word {
    std::string text;
    int length = 0;
};

/// The script's paragraphs as words, walking its characters once with ICU's boundaries: a long script is never
/// copied character by character.
std::vector<std::vector<Word>> paragraphs(std::string_view text)
{
    // Starts with one open paragraph, so `result.back()` is valid throughout the walk; the last
    // one is dropped at the end if it stayed empty.
    std::vector<std::vector<Word>> result(1);
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without a break iterator the script comes back with no paragraphs, and so with no lines.
    if (U_FAILURE(status)) return {};
    characters->setText(unicode);
    // Offsets count UTF-16 units, while `length` counts characters; -1 means no word is open.
    int32_t wordStart = -1;
    int length = 0;
    // Closes the open word, if there is one, just before `at`. Calling it with none open is
    // harmless, so repeated spaces add no empty words.
    const auto endWord = [&](int32_t at) {
        if (wordStart >= 0) {
            Word word;
            unicode.tempSubStringBetween(wordStart, at).toUTF8String(word.text);
            word.length = length;
            result.back().push_back(std::move(word));
        }
        wordStart = -1;
        length = 0;
    };
    for (int32_t begin = characters->first(), next = characters->next(); next != icu::BreakIterator::DONE;
         begin = next, next = characters->next()) {
        const char32_t scalar = static_cast<char32_t>(unicode.char32At(begin));
        if (TextUnits::isNewline(scalar)) {
            endWord(begin);
            // Blank lines open no further paragraph, which is why no paragraph before the last can
            // be empty.
            if (!result.back().empty()) result.emplace_back();
        } else if (next - begin == 1 && isWordBreak(scalar)) {
            // A space joined by a combining mark spans more than one unit and stays part of the
            // word, so the cut never splits a character.
            endWord(begin);
        } else {
            if (wordStart < 0) wordStart = begin;
            ++length;
        }
    }
    // Text rarely ends in a separator, so the last word is closed here.
    endWord(unicode.length());
    if (result.back().empty()) result.pop_back();
    return result;
}

}  // namespace

std::vector<std::string> lines(std::string_view text, int maxCharacters)
{
    const int width = std::max(maxCharacters, 8);
    std::vector<std::string> result;
    for (const auto& paragraph : paragraphs(text)) {
        std::string line;
        int length = 0;
        for (const Word& word : paragraph) {
            // Every word has at least one character, so a length of 0 can only mean that the line
            // is still empty.
            if (length == 0) {
                line = word.text;
                // The 1 is the joining space: at width 8, words of 3 and 4 characters share a line
                // (3 + 1 + 4), but 4 and 4 do not.
                length = word.length;
            } else if (length + 1 + word.length <= width) {
                line += " " + word.text;
                length += 1 + word.length;
            } else {
                // The moved-from `line` is given a new value at once. A word longer than the width
                // also lands here or in the first branch, uncut, and no later word fits beside it.
                result.push_back(std::move(line));
                line = word.text;
                length = word.length;
            }
        }
        if (length > 0) result.push_back(std::move(line));
    }
    return result;
}

int totalWords(std::string_view text)
{
    // By code points rather than characters: the summary counts a long script at every keystroke, and a mark
    // never combines into a space that starts a word.
    int words = 0;
    bool inWord = false;
    for (const char32_t scalar : TextUnits::scalars(text)) {
        const bool space = TextUnits::isWhitespaceOrNewline(scalar);
        // Counts a word where it begins, so runs of white space and spaces at the ends add
        // nothing.
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

int wordCount(std::string_view line)
{
    // Spaces and tabs are single bytes that never take part in another character.
    int words = 0;
    bool inWord = false;
    for (const char byte : line) {
        const bool space = byte == ' ' || byte == '\t';
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return std::max(words, 1);
}

int estimatedSeconds(std::string_view text, long long level)
{
    const int words = totalWords(text);
    if (words == 0) return 0;
    const double pace = TeleprompterSettings::baseWordsPerSecond * TeleprompterSettings::multiplier(level);
    // At level 3, 100 words at 2.5 a second give 40 seconds; a single word rounds to 0 and is
    // raised to 1. The minimum time per line is not counted, so a script of many short lines takes
    // longer to read than this.
    return std::max(1, static_cast<int>(std::round(words / pace)));
}

std::string wordsLabel(int count)
{
    constexpr std::string_view key = "teleprompter.words";
    const std::string entry = L(key);
    // Getting the key itself back means there is no entry, and the Portuguese wording below takes
    // over.
    if (entry != key) return formatted(entry, {count});
    if (count == 1) return "1 palavra";
    return std::to_string(count) + " palavras";
}

}  // namespace skerrow::TeleprompterScript
