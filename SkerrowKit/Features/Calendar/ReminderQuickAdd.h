#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace skerrow {

/// A reminder to create, read from a line of text.
struct ReminderDraft {
    std::string title;
    std::optional<Date> due;
    /// The date text named a time of day.
    bool hasTime = false;
    std::optional<std::string> timeZone;
    bool operator==(const ReminderDraft&) const = default;
};

/// One date found in a text: the moment and the bytes [begin, end) of the text that name it.
struct ReminderDateMatch {
    Date date;
    std::size_t begin = 0;
    std::size_t end = 0;
    std::optional<std::string> timeZone;
    bool operator==(const ReminderDateMatch&) const = default;
};

/// The reading of a quick-add text.
struct ReminderParse {
    /// Nothing but white space.
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    /// A date and no other words.
    struct OnlyDate {
        bool operator==(const OnlyDate&) const = default;
    };
    std::variant<ReminderDraft, Empty, OnlyDate> value;
    bool operator==(const ReminderParse&) const = default;
};

namespace ReminderQuickAdd {

using Detection = std::function<std::vector<ReminderDateMatch>(const std::string&)>;

/// The text trimmed, its first date cut out and the rest collapsed into the title; `detect` runs on the trimmed
/// text and not at all for a blank one.
ReminderParse analyze(std::string_view text, const Detection& detect);

/// The draft of `analyze`, nothing for a blank text or a date alone.
std::optional<ReminderDraft> parse(std::string_view text, const Detection& detect);

/// The due date as the reminder stores it, a wall time without a zone: the day, with the hour and minute when the
/// draft has a time, read in the zone the text named, else in the calendar's. Nothing without a due date.
std::optional<Calendar::Components> components(const ReminderDraft& draft, const Calendar& calendar);

/// What the quick field shows of a draft: its title, " · " and the due date (with the time when it has one) in
/// the locale and the calendar's zone, or "sem data".
std::string preview(const ReminderDraft& draft, const Calendar& calendar, const std::string& locale);

/// Whether a date's text names a time of day ("15h", "10:30", "às 9", "meio-dia").
bool hasTimeHint(std::string_view matched);

/// Runs of white space as one space, then " ,;-–—" trimmed from both ends.
std::string cleanedTitle(std::string_view text);

}  // namespace ReminderQuickAdd
}  // namespace skerrow
