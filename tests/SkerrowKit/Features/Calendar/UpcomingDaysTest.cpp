/*
 * Checks how a flat list of events and reminders becomes the list of today and the following days.
 * One call to make filters and sorts today's items, then fills later days until a budget of lines
 * is spent, where a day's heading costs a line too. The rows helper, also tested alone, folds a
 * day's all-day events together. All dates are wall times in one fixed zone, so day borders do not
 * depend on the machine.
 */
#include "SkerrowKit/Features/Calendar/UpcomingDays.h"

#include "CalendarDays.h"

#include <gtest/gtest.h>

using namespace skerrow;
using skerrow::test::at;

namespace {

UpcomingItem item(std::string id, Date start, Date end, bool allDay = false,
                  UpcomingItem::Kind kind = UpcomingItem::Kind::event, std::string title = "")
{
    // An item without a title takes its id, so the tests can compare by id, and its calendar id is
    // derived from the id too.
    return {id, title.empty() ? id : title, start, end, allDay, "cal-" + id, kind};
}

UpcomingItem reminder(std::string id, Date due, bool allDay = false)
{
    // A reminder has no length: its start and end are both the due time.
    return item(std::move(id), due, due, allDay, UpcomingItem::Kind::reminder);
}

std::vector<std::string> ids(const std::vector<UpcomingItem>& items)
{
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.id);
    return out;
}

}  // namespace

TEST(UpcomingDays, todayHoldsWhatIsStillAheadInDisplayOrder)
{
    const Calendar c = test::saoPaulo();
    const Date now = at(c, 2026, 12, 16, 10);
    const std::vector<UpcomingItem> items = {
        item("ended", at(c, 2026, 12, 16, 8), at(c, 2026, 12, 16, 9)),
        item("later-b", at(c, 2026, 12, 16, 15), at(c, 2026, 12, 16, 16), false, UpcomingItem::Kind::event, "B"),
        item("later-a", at(c, 2026, 12, 16, 15), at(c, 2026, 12, 16, 16), false, UpcomingItem::Kind::event, "A"),
        reminder("due-at-9", at(c, 2026, 12, 16, 9)),
        item("all-day", at(c, 2026, 12, 16), at(c, 2026, 12, 17), true),
        reminder("overdue", at(c, 2026, 12, 15, 9)),
        item("yesterday", at(c, 2026, 12, 15, 10), at(c, 2026, 12, 15, 11)),
        item("to-midnight", at(c, 2026, 12, 16, 22), at(c, 2026, 12, 17)),
        item("three-days", at(c, 2026, 12, 16, 11), at(c, 2026, 12, 18, 23)),
    };
    const UpcomingDays days = UpcomingDays::make(items, now, c, 3, 8, 0);
    // The two events that ended before 10:00 are gone, but the reminder due at 9:00 stays because
    // its day is not over. Overdue comes first, then all-day, then by start; the two events at
    // 15:00 are ordered by title, A before B.
    EXPECT_EQ(ids(days.today), (std::vector<std::string>{"overdue", "all-day", "due-at-9", "three-days", "later-a",
                                                         "later-b", "to-midnight"}));
    EXPECT_TRUE(UpcomingDays::isOverdue(items[5], at(c, 2026, 12, 16)));
    // Only the reminder is overdue; an event from yesterday is simply past.
    EXPECT_FALSE(UpcomingDays::isOverdue(items[6], at(c, 2026, 12, 16)));
    // An end at midnight does not reach into the next day, so the 17th and 18th hold just the
    // event that spans three days.
    ASSERT_EQ(days.days.size(), 2u);
    EXPECT_EQ(days.days[0].date, at(c, 2026, 12, 17));
    EXPECT_EQ(days.days[0].rows, std::vector<UpcomingRow>{{items[8]}});
    EXPECT_EQ(days.days[1].date, at(c, 2026, 12, 18));
    EXPECT_FALSE(days.showsUndated);
    EXPECT_FALSE(days.isEmpty());
    EXPECT_TRUE(UpcomingDays::make({}, now, c, 3, 8, 0).isEmpty());
}

TEST(UpcomingDays, followingDaysKeepToTheLineBudget)
{
    const Calendar c = test::saoPaulo();
    const Date now = at(c, 2026, 12, 16, 10);
    std::vector<UpcomingItem> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(item("t" + std::to_string(i), at(c, 2026, 12, 17, 9 + i), at(c, 2026, 12, 17, 9.5 + i)));
    for (int i = 0; i < 4; ++i)
        items.push_back(item("d" + std::to_string(i), at(c, 2026, 12, 19, 9 + i), at(c, 2026, 12, 19, 9.5 + i)));
    items.push_back(item("later", at(c, 2026, 12, 21, 9), at(c, 2026, 12, 21, 10)));
    UpcomingDays days = UpcomingDays::make(items, now, c, 3, 8, 2);
    ASSERT_EQ(days.days.size(), 2u);
    // Five rows and a heading use 6 of the 8 lines.
    EXPECT_EQ(days.days[0].rows.size(), 5u);
    EXPECT_EQ(days.days[1].rows.size(), 1u);  // 8 - 6 - 1
    EXPECT_FALSE(days.showsUndated);

    days = UpcomingDays::make(items, now, c, 3, 1, 2);
    // One line cannot hold a heading and a row, so no day is begun and the line is left for the
    // undated reminders.
    EXPECT_TRUE(days.days.empty());
    EXPECT_TRUE(days.showsUndated);

    const std::vector<UpcomingItem> far = {item("13", at(c, 2026, 12, 29, 9), at(c, 2026, 12, 29, 10)),
                                           item("14", at(c, 2026, 12, 30, 9), at(c, 2026, 12, 30, 10))};
    days = UpcomingDays::make(far, now, c, 3, 8, 0);
    // The window reaches 13 days past today, the 16th: the 29th is in and the 30th is out.
    ASSERT_EQ(days.days.size(), 1u);
    EXPECT_EQ(days.days[0].date, at(c, 2026, 12, 29));
}

TEST(UpcomingDays, aDaysAllDayEventsFoldIntoOneRow)
{
    const Calendar c = test::saoPaulo();
    const Date day = at(c, 2026, 12, 17);
    const UpcomingItem timed = item("timed", day + 9 * 3600, day + 10 * 3600);
    UpcomingItem a = item("a", day, day + 86400, true), b = item("b", day, day + 86400, true);
    // With one calendar for both events, the folded row shows that it lists a calendar id per
    // event and does not merge duplicates.
    b.calendarID = a.calendarID;
    const UpcomingItem allDayReminder = reminder("r", day, true);

    const auto rows = UpcomingDays::rows({timed, b, a, allDayReminder});
    ASSERT_EQ(rows.size(), 3u);
    // A folded row has no item of its own, only the count. The all-day reminder is not folded in.
    EXPECT_FALSE(rows[0].item);
    EXPECT_EQ(rows[0].allDayCount, 2);
    EXPECT_EQ(rows[0].calendarIDs, (std::vector<std::string>{"cal-a", "cal-a"}));
    EXPECT_EQ(rows[1].item, allDayReminder);
    EXPECT_EQ(rows[2].item, timed);

    // A single all-day event keeps its own row and still moves ahead of the timed one.
    EXPECT_EQ(UpcomingDays::rows({timed, a}), (std::vector<UpcomingRow>{{a}, {timed}}));
}
