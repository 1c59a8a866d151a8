#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <string>
#include <vector>

namespace skerrow {

/// One agenda entry: an event, or a dated reminder.
struct UpcomingItem {
    enum class Kind { event, reminder };

    std::string id;
    std::string title;
    Date start;
    /// The due date again for a reminder.
    Date end;
    bool isAllDay = false;
    /// The event's calendar or the reminder's list, for colours.
    std::string calendarID;
    Kind kind = Kind::event;

    bool operator==(const UpcomingItem&) const = default;

    static UpcomingItem of(const CalendarEvent& event);
};

/// One line of a later day: an entry, or the day's all-day events folded into one.
struct UpcomingRow {
    /// Absent for the folded row.
    std::optional<UpcomingItem> item;
    int allDayCount = 0;
    std::vector<std::string> calendarIDs;

    bool operator==(const UpcomingRow&) const = default;
};

struct UpcomingDay {
    Date date;
    std::vector<UpcomingRow> rows;

    bool operator==(const UpcomingDay&) const = default;
};

/// Today's entries and a few following days under a line budget: a day costs a header line and one line per row.
struct UpcomingDays {
    static constexpr int maxDays = 3;
    static constexpr int maxLines = 8;
    /// Days looked at, counting today.
    static constexpr int horizon = 14;

    std::vector<UpcomingItem> today;
    std::vector<UpcomingDay> days;
    int undatedCount = 0;
    bool showsUndated = false;

    bool operator==(const UpcomingDays&) const = default;
    bool isEmpty() const { return today.empty() && days.empty() && undatedCount == 0; }

    static UpcomingDays make(const std::vector<UpcomingItem>& items, Date now, const Calendar& calendar, int maxDays,
                             int maxLines, int undatedCount);
    /// Only a reminder whose last moment lies before today is overdue.
    static bool isOverdue(const UpcomingItem& item, Date todayStart);
    /// The rows of one day's entries; two or more all-day events fold into one row.
    static std::vector<UpcomingRow> rows(std::vector<UpcomingItem> items);
};

}  // namespace skerrow
