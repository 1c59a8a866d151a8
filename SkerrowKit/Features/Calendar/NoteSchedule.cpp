/*
 * Finds the first line of a note that gives a dated draft, and turns that draft into event times
 * or a line of preview. The search cuts the text to a bounded head, then passes its lines to the
 * reminder analysis from the top until one has a due date.
 */
#include "SkerrowKit/Features/Calendar/NoteSchedule.h"

#include "SkerrowKit/Features/Calendar/UpcomingFormat.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow {

namespace {

/// The text up to its last line break within `limit` bytes; with none there, up to `limit`, on a character's start.
std::string_view head(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return text;
    // The search includes the byte at the limit itself, so a line of exactly that length is kept
    // whole.
    const std::size_t lineEnd = text.find_last_of("\n\r\v\f", limit);
    if (lineEnd != std::string_view::npos) return text.substr(0, lineEnd);
    // The cut steps back over continuation bytes, so a character lying across the limit is left
    // out entirely.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

}  // namespace

std::optional<NoteSchedule> NoteSchedule::suggestion(std::string_view text, const ReminderQuickAdd::Detection& detect)
{
    for (const std::string& line : TextUnits::nonEmptyLines(head(text, searchedBytes))) {
        const ReminderParse parse = ReminderQuickAdd::analyze(line, detect);
        const auto* draft = std::get_if<ReminderDraft>(&parse.value);
        if (draft && draft->due) return NoteSchedule{*draft};
    }
    return std::nullopt;
}

std::optional<NoteSchedule::EventTimes> NoteSchedule::eventTimes(const Calendar& calendar) const
{
    if (!draft.due) return std::nullopt;
    if (draft.hasTime) return EventTimes{*draft.due, *draft.due + defaultEventMinutes * 60.0, false};
    const auto start = calendar.startOfDay(*draft.due);
    if (!start) return std::nullopt;
    const auto next = calendar.addingDays(*start, 1);
    // The end comes from the next day's start, so a day of 23 or 25 hours still ends one second
    // before midnight. If the calendar cannot place that day, the end equals the start.
    const auto nextStart = next ? calendar.startOfDay(*next) : std::nullopt;
    return EventTimes{*start, nextStart ? *nextStart - 1.0 : *start, true};
}

std::string NoteSchedule::previewLine(const Calendar& calendar, const std::string& locale) const
{
    if (!draft.due) return draft.title;
    return draft.title + " \u00B7 " +
           UpcomingFormat::fromTemplate(*draft.due, draft.hasTime ? "MMMdjm" : "MMMd", calendar, locale);
}

}  // namespace skerrow
