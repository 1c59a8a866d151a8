/*
 * Splits a typed line into a title and a due date. The caller's detector finds the date; the first
 * match is cut out, what remains is cleaned into the title, and the matched words decide whether a
 * time of day was meant. The draft can then be shown as a preview or turned into wall-clock
 * components. Match positions are byte offsets into the trimmed text, not into the text as typed.
 */
#include "SkerrowKit/Features/Calendar/ReminderQuickAdd.h"

#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <regex>

namespace skerrow::ReminderQuickAdd {
namespace {

bool isEdgePunctuation(char32_t c)
{
    return c == U' ' || c == U',' || c == U';' || c == U'-' || c == U'\u2013' || c == U'\u2014';
}

/// Letters and digits by their ASCII codes, never the process locale's classes.
bool isASCIIAlphanumeric(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// The words of a text, lower-cased: runs of letters, digits and hyphens.
std::vector<std::string> words(std::string_view text)
{
    std::vector<std::string> out;
    std::string word;
    for (const char c : TextUnits::lowercased(text)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to characters outside ASCII, so "às" stays one word. The
        // hyphen keeps "meio-dia" whole.
        if (isASCIIAlphanumeric(byte) || byte >= 0x80 || c == '-') {
            word += c;
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            // A string that was moved from has no guaranteed content, so it is cleared before the
            // next word.
            word.clear();
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

}  // namespace

bool hasTimeHint(std::string_view matched)
{
    // A digit followed by a unit or colon, as in "15h", "3:30" or "3 PM". Static, so the pattern
    // is compiled once.
    static const std::regex digits(R"(\d\s*(h|hs|hrs?|:|am|pm|a\.m|p\.m))", std::regex::icase);
    const std::string text(matched);
    if (std::regex_search(text, digits)) return true;
    // Whole words are compared, so the "as" inside "last" does not count as a time.
    const auto list = words(matched);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& w = list[i];
        if (w == "às" || w == "as" || w == "at" || w == "noon" || w == "midnight" || w == "meio-dia" ||
            w == "meia-noite")
            return true;
        const std::string next = i + 1 < list.size() ? list[i + 1] : "";
        if ((w == "meio" && next == "dia") || (w == "meia" && next == "noite")) return true;
    }
    return false;
}

std::string cleanedTitle(std::string_view text)
{
    std::u32string collapsed;
    bool inSpace = false;
    for (const char32_t c : TextUnits::scalars(text)) {
        if (TextUnits::isWhitespaceOrNewline(c)) {
            // A space is only remembered here and written before the next visible character, so
            // runs shrink to one and none is left at either end.
            inSpace = true;
            continue;
        }
        if (inSpace && !collapsed.empty()) collapsed += U' ';
        inSpace = false;
        collapsed += c;
    }
    // Punctuation goes only from the ends: "- check-in," becomes "check-in".
    std::size_t start = 0;
    std::size_t end = collapsed.size();
    while (start < end && isEdgePunctuation(collapsed[start])) ++start;
    while (end > start && isEdgePunctuation(collapsed[end - 1])) --end;
    return TextUnits::utf8(std::u32string_view(collapsed).substr(start, end - start));
}

ReminderParse analyze(std::string_view text, const Detection& detect)
{
    const std::string trimmed = TextUnits::trimmed(text);
    if (trimmed.empty()) return {ReminderParse::Empty{}};
    const auto matches = detect(trimmed);
    // A range outside the text is treated like no match, which keeps the cuts below within bounds;
    // the whole text becomes the title.
    if (matches.empty() || matches.front().begin > matches.front().end || matches.front().end > trimmed.size())
        return {ReminderDraft{cleanedTitle(trimmed), std::nullopt, false, std::nullopt}};
    const ReminderDateMatch& match = matches.front();
    const std::string_view matched = std::string_view(trimmed).substr(match.begin, match.end - match.begin);
    // Joining both sides can leave two spaces in a row, as in "buy bread tomorrow for dinner"
    // without "tomorrow"; the cleaning merges them.
    const std::string rest = trimmed.substr(0, match.begin) + trimmed.substr(match.end);
    std::string title = cleanedTitle(rest);
    // Also reached when only spaces or edge punctuation surround the date.
    if (title.empty()) return {ReminderParse::OnlyDate{}};
    return {ReminderDraft{std::move(title), match.date, hasTimeHint(matched), match.timeZone}};
}

std::optional<ReminderDraft> parse(std::string_view text, const Detection& detect)
{
    ReminderParse parsed = analyze(text, detect);
    // Empty input and a date without a title both end as nothing here; a caller that needs to tell
    // them apart uses the full analysis.
    if (auto* draft = std::get_if<ReminderDraft>(&parsed.value)) return std::move(*draft);
    return std::nullopt;
}

std::string preview(const ReminderDraft& draft, const Calendar& calendar, const std::string& locale)
{
    const std::string separator = " \u00B7 ";
    if (!draft.due) return draft.title + separator + L("sem data");
    return draft.title + separator +
           UpcomingFormat::fromTemplate(*draft.due, draft.hasTime ? "yMMMdjmm" : "yMMMd", calendar, locale);
}

std::optional<Calendar::Components> components(const ReminderDraft& draft, const Calendar& calendar)
{
    if (!draft.due) return std::nullopt;
    // A zone named in the text decides the wall time; if no calendar can be made for it, the
    // caller's calendar is used.
    const std::optional<Calendar> named = draft.timeZone ? Calendar::inTimeZone(*draft.timeZone) : std::nullopt;
    auto wall = (named ? *named : calendar).components(*draft.due);
    if (!wall) return std::nullopt;
    wall->second = 0;
    // Without a time of day, whatever hour the detected moment carries is dropped: 17 December
    // 12:00 becomes 17 December 00:00.
    if (!draft.hasTime) wall->hour = wall->minute = 0;
    return wall;
}

}  // namespace skerrow::ReminderQuickAdd
