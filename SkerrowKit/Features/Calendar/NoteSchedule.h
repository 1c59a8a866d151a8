#pragma once

#include "SkerrowKit/Features/Calendar/ReminderQuickAdd.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The offer to turn the first dated line of the quick note into a calendar event or a reminder.
struct NoteSchedule {
    /// Minutes of an event made from a line with a time of day.
    static constexpr int defaultEventMinutes = 60;

    ReminderDraft draft;

    /// Bytes of the note searched for a date: reading every line of a note of megabytes would hold the card for
    /// seconds after each pause in typing.
    static constexpr std::size_t searchedBytes = 64 * 1024;

    /// The first line, from the top, that holds a date and at least one other word; nothing when none does. Only
    /// the lines that end within the first `searchedBytes` of the text are read.
    static std::optional<NoteSchedule> suggestion(std::string_view text, const ReminderQuickAdd::Detection& detect);

    struct EventTimes {
        Date start;
        Date end;
        bool allDay = false;
        bool operator==(const EventTimes&) const = default;
    };
    /// An hour from a due time, or for a date alone the whole day up to one second before the next one starts.
    std::optional<EventTimes> eventTimes(const Calendar& calendar) const;

    /// "title · 17 de dez., 15:00": the title and the date (with its time when it has one) in the locale's form.
    std::string previewLine(const Calendar& calendar, const std::string& locale) const;

    bool operator==(const NoteSchedule&) const = default;
};

}  // namespace skerrow
