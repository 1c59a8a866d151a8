#pragma once

#include "SkerrowKit/Support/Calendar.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

class Preferences;

/// One incomplete reminder: a to-do of the user's lists.
struct ReminderItem {
    std::string id;
    std::string title;
    /// For a reminder due on a day only, the start of that day.
    std::optional<Date> due;
    /// The due date carries a time of day.
    bool hasTime = false;
    std::string listID;
    std::string listTitle;

    bool operator==(const ReminderItem&) const = default;
};

/// The reminders card's lists.
struct ReminderSections {
    std::vector<ReminderItem> overdue;
    std::vector<ReminderItem> today;
    std::vector<ReminderItem> undated;

    bool operator==(const ReminderSections&) const = default;
    bool isEmpty() const { return overdue.empty() && today.empty() && undated.empty(); }
    int count() const { return int(overdue.size() + today.size() + undated.size()); }
};

struct ReminderRow {
    ReminderItem item;
    bool isOverdue = false;

    bool operator==(const ReminderRow&) const = default;
};

/// What the card shows: the rows that fit and how many did not.
struct ReminderCardContent {
    std::vector<ReminderRow> rows;
    int hidden = 0;

    bool operator==(const ReminderCardContent&) const = default;
};

/// What the reminders prompt offers.
enum class RemindersPrompt { requestAccess, openSettings };

/// The reminders permission as the prompt sees it: the cases of `EventAccess`, one for one.
enum class ReminderAuthorization { notDetermined, granted, denied };

namespace Reminders {

inline constexpr std::string_view excludedListsKey = "reminderExcludedLists";
/// Missing or not a Bool means true.
inline constexpr std::string_view showUndatedKey = "remindersShowUndated";
/// Set whenever access is found granted, never cleared.
inline constexpr std::string_view grantedBeforeKey = "remindersGrantedBefore";

/// Overdue (before now for a timed reminder, before today for a day-only one), due today, and undated (when
/// included), each in its own order; excluded lists are left out of all three.
ReminderSections group(const std::vector<ReminderItem>& items, Date now, const Calendar& calendar, bool includeUndated,
                       const std::set<std::string>& excludedLists);

/// Overdue rows first, then today's, then undated, at most `limit` (at least one).
ReminderCardContent cardContent(const ReminderSections& sections, int limit);

/// The rows that fit in the card's height: from 1 to 6.
int rowLimit(double height, double headerHeight, double footerHeight, double rowHeight, double verticalPadding);

std::optional<RemindersPrompt> prompt(ReminderAuthorization authorization, bool wanted);

/// Whether access was granted once: only then does the prompt ask again.
bool isWanted(const Preferences& defaults);

/// Titles in the user's language order, as a person sorts a list (case and accents count last).
bool localizedLess(std::string_view a, std::string_view b);

}  // namespace Reminders
}  // namespace skerrow
