/*
 * Checks how reminders are sorted into overdue, today and undated sections, how those sections
 * fill a card of limited height, and when access to reminders is asked for. Grouping takes the
 * current moment, the calendar, a flag for undated items and a set of excluded lists, so each test
 * controls the clock itself. The card tests build sections by hand and do not depend on the
 * grouping.
 */
#include "SkerrowKit/Features/Calendar/Reminders.h"

#include "SkerrowKit/Support/Preferences.h"
#include "tests/SkerrowKit/Features/Calendar/CalendarDays.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace skerrow;
using test::at;
using test::saoPaulo;

namespace {

const Calendar zone = saoPaulo();

// The shown list name is the same for each item whatever its list id, so excluding a list can only
// work through the id.
ReminderItem item(std::string id, std::optional<Date> due, bool hasTime, std::string list = "pessoal")
{
    return {id, "título " + id, due, hasTime, std::move(list), "Pessoal"};
}

std::vector<std::string> ids(const std::vector<ReminderItem>& items)
{
    std::vector<std::string> out;
    for (const ReminderItem& i : items) out.push_back(i.id);
    return out;
}

TEST(RemindersTest, ATimedReminderIsOverdueOnlyOnceItsMinuteHasPassed)
{
    const Date nine = at(zone, 2026, 12, 16, 9);
    const std::vector<ReminderItem> items = {item("nove", nine, true)};
    const struct {
        Date now;
        // At the due moment itself the reminder is not yet overdue; a single second later it is.
        bool overdue;
    } cases[] = {{nine - 60, false}, {nine, false}, {nine + 1, true}};
    for (const auto& c : cases) {
        const ReminderSections sections = Reminders::group(items, c.now, zone, true, {});
        EXPECT_EQ(sections.overdue.size(), c.overdue ? 1u : 0u);
        // The reminder moves from one section to the other, so it is never in both or in neither.
        EXPECT_EQ(sections.today.size(), c.overdue ? 0u : 1u);
    }
}

TEST(RemindersTest, GroupsOverdueTodayAndUndatedEachInItsOrder)
{
    const Date now = at(zone, 2026, 12, 16, 10);
    const std::vector<ReminderItem> items = {
        item("diaHoje", at(zone, 2026, 12, 16), false),    item("ontem23h", at(zone, 2026, 12, 15, 23), true),
        item("hoje14h", at(zone, 2026, 12, 16, 14), true), item("ontemDia", at(zone, 2026, 12, 15), false),
        item("amanha", at(zone, 2026, 12, 17), false),     item("amanha9h", at(zone, 2026, 12, 17, 9), true),
        item("outroDia", at(zone, 2026, 12, 16), false),   item("semData", std::nullopt, false),
    };
    const ReminderSections sections = Reminders::group(items, now, zone, true, {});
    // Overdue items run by date, and a day-only reminder counts from midnight, which puts ontemDia
    // before ontem23h.
    EXPECT_EQ(ids(sections.overdue), (std::vector<std::string>{"ontemDia", "ontem23h"}));
    // Day-only reminders come after the timed ones, in the order they came.
    EXPECT_EQ(ids(sections.today), (std::vector<std::string>{"hoje14h", "diaHoje", "outroDia"}));
    EXPECT_EQ(ids(sections.undated), (std::vector<std::string>{"semData"}));
    // Eight items went in; the two due tomorrow belong to no section, which leaves six.
    EXPECT_EQ(sections.count(), 6);

    // The next day, the day-only reminders of today are overdue.
    const ReminderSections later = Reminders::group(items, at(zone, 2026, 12, 17, 0.5), zone, false, {});
    // Once overdue, the day-only reminders of the 16th sort by their midnight and so come before
    // hoje14h, the reverse of their place in the today section.
    EXPECT_EQ(ids(later.overdue), (std::vector<std::string>{"ontemDia", "ontem23h", "diaHoje", "outroDia", "hoje14h"}));
    // The fourth argument is false here, so the undated item is left out.
    EXPECT_TRUE(later.undated.empty());
}

TEST(RemindersTest, AnExcludedListIsLeftOutOfEverySection)
{
    const Date now = at(zone, 2026, 12, 16, 10);
    const std::vector<ReminderItem> items = {item("a", now - 60, true, "trabalho"),
                                             item("b", std::nullopt, false, "trabalho"),
                                             item("c", std::nullopt, false, "pessoal")};
    const ReminderSections sections = Reminders::group(items, now, zone, true, {"trabalho"});
    EXPECT_TRUE(sections.overdue.empty());
    EXPECT_EQ(ids(sections.undated), std::vector<std::string>{"c"});
    EXPECT_EQ(Reminders::group(items, now, zone, true, {}).count(), 3);
}

TEST(RemindersTest, UndatedTitlesSortAsAPersonWouldNotByCodePoints)
{
    // Under the C locale a plain string comparison goes by bytes: Zebra would come first and the
    // accented titles last. The expected order must therefore not lean on the process locale.
    std::setlocale(LC_ALL, "C");
    const Date now = at(zone, 2026, 12, 16, 10);
    std::vector<ReminderItem> items;
    for (const char* title : {"Zebra", "árvore", "banco", "Ária", "abacate"}) {
        ReminderItem made = item(title, std::nullopt, false);
        made.title = title;
        items.push_back(made);
    }
    const auto undated = Reminders::group(items, now, zone, true, {}).undated;
    std::vector<std::string> titles;
    for (const ReminderItem& i : undated) titles.push_back(i.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"abacate", "Ária", "árvore", "banco", "Zebra"}));
}

TEST(RemindersTest, CardRowsPutOverdueFirstAndCountWhatDidNotFit)
{
    ReminderSections sections;
    for (const char* id : {"o1", "o2"}) sections.overdue.push_back(item(id, Date{1}, true));
    for (const char* id : {"t1", "t2", "t3"}) sections.today.push_back(item(id, Date{2}, true));
    sections.undated.push_back(item("u1", std::nullopt, false));

    // Six items compete for four rows: both overdue ones, then t1 and t2. The remaining t3 and u1
    // are the two counted as hidden.
    const ReminderCardContent four = Reminders::cardContent(sections, 4);
    ASSERT_EQ(four.rows.size(), 4u);
    EXPECT_EQ(four.rows[0].item.id, "o1");
    EXPECT_TRUE(four.rows[1].isOverdue);
    EXPECT_EQ(four.rows[3].item.id, "t2");
    EXPECT_FALSE(four.rows[3].isOverdue);
    EXPECT_EQ(four.hidden, 2);
    // A limit below one is raised to one, so a card with something to show has at least one row
    // and still counts the other five.
    for (const int limit : {0, -3}) {
        const ReminderCardContent one = Reminders::cardContent(sections, limit);
        EXPECT_EQ(one.rows.size(), 1u);
        EXPECT_EQ(one.hidden, 5);
    }
    // With nothing to show the minimum of one row does not apply.
    EXPECT_EQ(Reminders::cardContent({}, 3), ReminderCardContent{});
}

TEST(RemindersTest, RowLimitStaysBetweenOneAndSix)
{
    // A height too small for a row gives 1, and so does a row height that is zero, negative or not
    // a number, where a division would have no usable result. An infinite height has to be capped
    // at 6 before it becomes an int, since that conversion is undefined.
    const struct {
        double height, header, rowHeight;
        int rows;
    } cases[] = {
        {150, 28, 28, 2},
        {200, 28, 28, 4},
        {300, 28, 28, 6},
        {2000, 28, 28, 6},
        {40, 28, 28, 1},
        {300, 28, 0, 1},
        {300, 28, -5, 1},
        {300, 28, std::nan(""), 1},
        {std::numeric_limits<double>::infinity(), 0, 28, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Reminders::rowLimit(c.height, c.header, 14, c.rowHeight, 32), c.rows) << c.height;
    }
}

TEST(RemindersTest, ThePromptAsksAgainOnlyAfterAccessWasOnceGranted)
{
    using A = ReminderAuthorization;
    EXPECT_EQ(Reminders::prompt(A::notDetermined, true), RemindersPrompt::requestAccess);
    EXPECT_EQ(Reminders::prompt(A::denied, true), RemindersPrompt::openSettings);
    EXPECT_EQ(Reminders::prompt(A::granted, true), std::nullopt);
    // With the second argument false no state leads to a prompt, not even a denied one.
    for (const A a : {A::notDetermined, A::granted, A::denied}) EXPECT_EQ(Reminders::prompt(a, false), std::nullopt);

    MemoryPreferences defaults;
    EXPECT_FALSE(Reminders::isWanted(defaults));
    // Only a stored boolean counts; the text "true" under the same key is not taken as consent.
    defaults.set(Reminders::grantedBeforeKey, "true");
    EXPECT_FALSE(Reminders::isWanted(defaults));
    defaults.set(Reminders::grantedBeforeKey, true);
    EXPECT_TRUE(Reminders::isWanted(defaults));
}

}  // namespace
