/*
 * Covers the widget list behind the stack, from stored text to the widget on display. Text is
 * cleaned by members, edited by toggled and moved, and written by stored, while step, mostRelevant
 * and shown pick one widget from such a list. The helpers list and names convert between
 * comma-separated text and Members, so cases can be written as plain strings. Event times hang on
 * a fixed now, which makes the results independent of the clock.
 */
#include "SkerrowKit/Island/SmartStack.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace skerrow;
using SmartStack::Members;

namespace {

/// "timer,music" as a list, any list (the stack and repeats included); "" is the empty list.
Members list(std::string_view names)
{
    Members widgets;
    while (!names.empty()) {
        const auto comma = names.find(',');
        // value() throws on a name that is not a widget, so a typing error in a case fails the
        // test instead of shortening the list. If no comma is left, substr takes the rest.
        widgets.push_back(HomeWidgetInfo::fromRawValue(names.substr(0, comma)).value());
        names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
    }
    return widgets;
}

// The inverse of list: the comma is added only once text holds something, so an empty list gives
// an empty string.
std::string names(const Members& widgets)
{
    std::string text;
    for (HomeWidget widget : widgets) text += (text.empty() ? "" : ",") + std::string(HomeWidgetInfo::rawValue(widget));
    return text;
}

std::string name(std::optional<HomeWidget> widget)
{
    // Gives an absent widget a readable text, so expected values can be strings and a failure
    // prints names.
    return widget ? std::string(HomeWidgetInfo::rawValue(*widget)) : "none";
}

const Date now{1'800'000'000};

CalendarEvent event(TimeInterval startsIn, TimeInterval lasts, bool allDay = false)
{
    CalendarEvent e;
    e.id = "e";
    e.title = "Reunião";
    // The start is an offset from now in seconds, negative for a meeting under way, and the end is
    // counted from that start.
    e.start = now + startsIn;
    e.end = e.start + lasts;
    e.isAllDay = allDay;
    return e;
}

}  // namespace

TEST(SmartStack, storedTextsReadBackAsAtLeastTwoCleanMembers)
{
    struct Case {
        std::optional<std::string> stored;
        const char* members;
    };
    // Parts are trimmed of spaces and tabs; then unknown names, the stack and repeats are dropped,
    // and the first place of a repeat is kept. If fewer than two remain, the default three replace
    // the whole list, so "stack,music" does not keep music alone. Matching is by exact case:
    // "Music,calendar,timer" loses its first name but still has two and stays.
    const Case cases[] = {
        {std::nullopt, "music,calendar,timer"},     {"", "music,calendar,timer"},
        {"music", "music,calendar,timer"},          {"music,music", "music,calendar,timer"},
        {"stack,music", "music,calendar,timer"},    {"foo,bar", "music,calendar,timer"},
        {" weather\t , \tmusic ", "weather,music"}, {"music,,calendar,", "music,calendar"},
        {"Music,calendar,timer", "calendar,timer"}, {"stack,music,calendar", "music,calendar"},
        {"timer,music,timer", "timer,music"},       {",,", "music,calendar,timer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(SmartStack::members(c.stored)), c.members) << c.stored.value_or("(none)");
    }
}

TEST(SmartStack, theStoredTextIsAlwaysACompleteListThatReadsBackUnchanged)
{
    EXPECT_EQ(SmartStack::stored(list("weather,music")), "weather,music");
    EXPECT_EQ(SmartStack::stored(list("music")), "music,calendar,timer");
    EXPECT_EQ(SmartStack::stored({}), "music,calendar,timer");
    // Cleaning happens on writing as well: the stack and the second timer go, and the two left are
    // enough to avoid the default.
    EXPECT_EQ(SmartStack::stored(list("stack,timer,timer,notes")), "timer,notes");
    // Text that is already clean must survive a read and a write unchanged, otherwise saving
    // without an edit would alter the setting.
    for (const char* text : {"weather,music", "timer,notes,system"}) {
        EXPECT_EQ(SmartStack::stored(SmartStack::members(std::string(text))), text);
    }
}

TEST(SmartStack, orderedListsTheMembersFirstThenEveryOtherEligibleWidget)
{
    EXPECT_EQ(names(SmartStack::ordered(list("timer,music"))),
              "timer,music,calendar,agents,usage,mirror,system,notes,reminders,awake,daySummary,downloads,board,"
              "weather");
    // The two members above and the twelve widgets after them make up these 14; the stack itself
    // is not among them.
    EXPECT_EQ(SmartStack::eligible().size(), 14u);
    EXPECT_EQ(names(SmartStack::ordered(list("stack"))), names(SmartStack::eligible()));
}

TEST(SmartStack, membersLeaveOnlyWhileMoreThanTwoRemainAndOthersJoinAtTheEnd)
{
    struct Case {
        const char* members;
        HomeWidget widget;
        bool canToggle;
        const char* toggled;
    };
    // A refused toggle returns the cleaned list and not an error. Removing calendar from three
    // leaves two and is allowed; removing music from two is not. Adding has no such limit, except
    // that the stack can never join.
    const Case cases[] = {
        {"music,calendar", HomeWidget::music, false, "music,calendar"},
        {"music,calendar,timer", HomeWidget::calendar, true, "music,timer"},
        {"music,calendar", HomeWidget::weather, true, "music,calendar,weather"},
        {"music,calendar,timer", HomeWidget::stack, false, "music,calendar,timer"},
        // Cleaned first: the repeat does not count as a third member.
        {"music,music,calendar", HomeWidget::music, false, "music,calendar"},
    };
    for (const auto& c : cases) {
        const Members members = list(c.members);
        EXPECT_EQ(SmartStack::canToggle(c.widget, members), c.canToggle) << c.members << " " << name(c.widget);
        EXPECT_EQ(names(SmartStack::toggled(members, c.widget)), c.toggled) << c.members << " " << name(c.widget);
    }
}

TEST(SmartStack, movesClampToTheEndsAndStepsWrapBothWays)
{
    const Members three = list("music,calendar,timer");
    // Music is already first, so -1 has no effect, and 5 stops at the last place. A widget outside
    // the list moves nothing.
    EXPECT_EQ(names(SmartStack::moved(three, HomeWidget::music, -1)), "music,calendar,timer");
    EXPECT_EQ(names(SmartStack::moved(three, HomeWidget::music, 5)), "calendar,timer,music");
    EXPECT_EQ(names(SmartStack::moved(three, HomeWidget::calendar, -1)), "calendar,music,timer");
    EXPECT_EQ(names(SmartStack::moved(three, HomeWidget::weather, 1)), "music,calendar,timer");

    struct Case {
        HomeWidget from;
        int delta;
        const char* members;
        HomeWidget reached;
    };
    // Positions wrap modulo the length: from 0, 4 steps reach 4 mod 3 = 1, calendar. Going back 7
    // must give 2, timer, whereas the C++ remainder of -7 and 3 is -1 and needs correcting. From a
    // widget outside the list a step forward enters at the first member, and with an empty list
    // the start is returned, which also avoids a division by zero.
    const Case cases[] = {
        {HomeWidget::timer, 1, "music,calendar,timer", HomeWidget::music},
        {HomeWidget::music, -1, "music,calendar,timer", HomeWidget::timer},
        {HomeWidget::music, 4, "music,calendar,timer", HomeWidget::calendar},
        {HomeWidget::music, -7, "music,calendar,timer", HomeWidget::timer},
        {HomeWidget::weather, 1, "music,calendar,timer", HomeWidget::music},
        {HomeWidget::weather, 1, "", HomeWidget::weather},
        {HomeWidget::calendar, 1, "music,calendar", HomeWidget::music},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name(SmartStack::step(c.from, c.delta, list(c.members))), name(c.reached))
            << name(c.from) << " " << c.delta << " over " << c.members;
    }
}

TEST(SmartStack, musicThenAMeetingWithinTheHourThenTheTimerAndOnlyMembers)
{
    struct Case {
        const char* name;
        bool music;
        std::vector<CalendarEvent> events;
        bool timer;
        const char* members;
        const char* relevant;
    };
    // An event counts if it starts no later than 3600 s from now and ends after now. So 3600
    // qualifies and 3601 does not, and one that began 1800 s ago and lasted 1800 s is over. Events
    // that fail are skipped and the search goes on, as the row with a second event at 600 shows. A
    // source whose widget is not a member is passed over in favour of the next.
    const Case cases[] = {
        {"music wins over a meeting under way", true, {event(-600, 3600)}, true, "music,calendar,timer", "music"},
        {"music not a member falls through", true, {event(-600, 3600)}, false, "calendar,timer", "calendar"},
        {"starting in exactly an hour", false, {event(3600, 1800)}, false, "music,calendar", "calendar"},
        {"an hour and a second away", false, {event(3601, 1800)}, false, "music,calendar", "none"},
        {"ended just now", false, {event(-1800, 1800)}, false, "music,calendar", "none"},
        {"all day", false, {event(-600, 86400, true)}, false, "music,calendar", "none"},
        {"a later event qualifies", false, {event(-1800, 1800), event(600, 60)}, false, "music,calendar", "calendar"},
        {"the timer runs", false, {event(7200, 60)}, true, "music,calendar,timer", "timer"},
        {"the timer is no member", false, {}, true, "music,calendar", "none"},
        {"nothing", false, {}, false, "music,calendar,timer", "none"},
        {"the stack is never a member", true, {}, true, "stack,weather", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name(SmartStack::mostRelevant(c.music, c.events, c.timer, now, list(c.members))), c.relevant)
            << c.name;
    }
}

TEST(SmartStack, theUsersChoiceWinsWhileItIsAMember)
{
    const Members three = list("music,calendar,timer");
    EXPECT_EQ(name(SmartStack::shown(HomeWidget::timer, HomeWidget::music, three)), "timer");
    // Weather is not a member, so the choice gives way to the relevant widget. With no relevant
    // one either, the first member is shown, and an empty list leaves nothing to show.
    EXPECT_EQ(name(SmartStack::shown(HomeWidget::weather, HomeWidget::calendar, three)), "calendar");
    EXPECT_EQ(name(SmartStack::shown(HomeWidget::weather, std::nullopt, three)), "music");
    EXPECT_EQ(name(SmartStack::shown(std::nullopt, std::nullopt, {})), "none");
}
