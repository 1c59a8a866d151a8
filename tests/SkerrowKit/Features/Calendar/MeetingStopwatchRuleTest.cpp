/*
 * Checks the rule that starts a stopwatch when a linked meeting begins and stops it when the
 * meeting ends. The rule only returns actions; the caller applies them and passes the resulting
 * reading into the next evaluation, and the rule compares that reading with what it started. One
 * rule object has to live through the whole sequence, since it remembers which occurrences it has
 * handled and whether the current run is its own.
 */
#include "SkerrowKit/Features/Calendar/MeetingStopwatchRule.h"

#include "CalendarDays.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Action = MeetingStopwatchRule::Action;
using Reading = MeetingStopwatchRule::Reading;

namespace {

const Date ten{1800000000};

CalendarEvent meeting(std::string title, TimeInterval start, TimeInterval end, bool linked = true)
{
    CalendarEvent made = test::event(title, title, ten + start, ten + end);
    // The link in the notes is what makes a meeting eligible; without it the rule leaves the event
    // alone.
    if (linked) made.notes = "https://meet.google.com/abc-defg-hij";
    return made;
}

/// The stopwatch as the caller keeps it: the rule's actions applied to it.
struct Watch {
    Reading reading;
    void apply(const Action& action)
    {
        if (action.kind == Action::Kind::start) {
            // A label is taken only on a fresh start, so starting an already started stopwatch
            // keeps its label.
            if (!reading.started) reading.label = action.title;
            reading.started = true;
            reading.isRunning = true;
        } else if (action.kind == Action::Kind::stop) {
            // Stopping leaves started and the label in place, so the reading then looks like a
            // paused run, not an empty one.
            reading.isRunning = false;
        }
    }
};

}  // namespace

TEST(MeetingStopwatchRule, startsAtTheMeetingAndStopsAtItsEnd)
{
    const std::vector<CalendarEvent> events = {meeting("Daily", 0, 900)};
    MeetingStopwatchRule rule;
    Watch watch;
    // The wake times are the moments worth evaluating at: first the start, then the end once the
    // meeting is under way, then none.
    EXPECT_EQ(rule.nextWake(events, ten - 60), ten);
    Action action = rule.evaluate(events, ten + 0.5, true, watch.reading);
    EXPECT_EQ(action, Action::start("Daily"));
    watch.apply(action);
    EXPECT_EQ(rule.nextWake(events, ten + 0.5), ten + 900);
    // In the middle of its own run the rule asks for nothing, so repeated evaluation does not
    // start the stopwatch again.
    EXPECT_EQ(rule.evaluate(events, ten + 600, true, watch.reading), Action::none());
    EXPECT_EQ(rule.evaluate(events, ten + 900.5, true, watch.reading), Action::stop());
    EXPECT_EQ(rule.nextWake(events, ten + 900.5), std::nullopt);
}

TEST(MeetingStopwatchRule, leavesTheUsersStopwatchAndEachOccurrenceAlone)
{
    const struct {
        const char* name;
        std::vector<CalendarEvent> events;
        // Seconds after the meeting's start at which the rule first sees it.
        TimeInterval at;
        Reading stopwatch;
        Action first;
    } cases[] = {
        {"too late after the start", {meeting("Daily", 0, 900)}, 120, {}, Action::none()},
        {"no link", {meeting("Sala", 0, 900, false)}, 1, {}, Action::none()},
        {"the user's own run", {meeting("Daily", 0, 900)}, 1, {true, "Treino", true}, Action::none()},
        {"a paused run counts as the user's",
         {meeting("Daily", 0, 900)},
         1,
         {true, std::nullopt, false},
         Action::none()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingStopwatchRule rule;
        // A meeting met while the stopwatch is taken is still marked as handled, which is why the
        // free stopwatch one second later changes nothing.
        EXPECT_EQ(rule.evaluate(c.events, ten + c.at, true, c.stopwatch), c.first);
        // Not tried again once the stopwatch is free.
        EXPECT_EQ(rule.evaluate(c.events, ten + c.at + 1, true, {}), Action::none());
    }

    CalendarEvent allDay = meeting("Dia", 0, 86400);
    allDay.isAllDay = true;
    MeetingStopwatchRule rule;
    EXPECT_EQ(rule.evaluate({allDay}, ten + 1, true, {}), Action::none());
    // This is a new, linked meeting one second old, so only the switched-off setting holds the
    // start back.
    EXPECT_EQ(rule.evaluate({meeting("Daily", 0, 900)}, ten + 1, false, {}), Action::none());
}

TEST(MeetingStopwatchRule, aRunTheUserTookOverIsNoLongerTheRules)
{
    // A second linked meeting during the rule's run is neither started nor remembered.
    const std::vector<CalendarEvent> both = {meeting("Daily", 0, 900), meeting("Outra", 300, 1800)};
    MeetingStopwatchRule during;
    EXPECT_EQ(during.evaluate(both, ten + 1, true, {}), Action::start("Daily"));
    EXPECT_EQ(during.evaluate(both, ten + 301, true, {true, "Daily", true}), Action::none());
    // With the stopwatch empty again, Daily is not restarted because its occurrence is used up,
    // while Outra, 2 seconds into its time, still gets its start.
    EXPECT_EQ(during.evaluate(both, ten + 302, true, {}), Action::start("Outra"));

    const std::vector<CalendarEvent> events = {meeting("Daily", 0, 900)};
    const struct {
        const char* name;
        Reading at300;  // the stopwatch after the user's change
        bool enabled;
    } cases[] = {
        {"paused by the user", {true, "Daily", false}, true},
        {"reset by the user", {}, true},
        {"relabelled", {true, "Treino", true}, true},
        {"setting switched off", {true, "Daily", true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeetingStopwatchRule rule;
        EXPECT_EQ(rule.evaluate(events, ten + 1, true, {}), Action::start("Daily"));
        // Each change makes the rule give up the run at this evaluation, without a stop of its
        // own.
        EXPECT_EQ(rule.evaluate(events, ten + 302, c.enabled, c.at300), Action::none());
        // Daily has ended by now, but the run is no longer the rule's, so no stop may follow even
        // where the reading is still running.
        EXPECT_EQ(rule.evaluate(events, ten + 900.5, c.enabled, c.at300), Action::none());
    }

    // The composed and decomposed forms of one title are the same label.
    MeetingStopwatchRule rule;
    const std::vector<CalendarEvent> accented = {meeting("Revis\xC3\xA3o", 0, 900)};
    EXPECT_EQ(rule.evaluate(accented, ten + 1, true, {}), Action::start("Revis\xC3\xA3o"));
    // A byte-by-byte comparison would take this for a relabelled run and never stop it.
    EXPECT_EQ(rule.evaluate(accented, ten + 900.5, true, {true, "Revisa\xCC\x83o", true}), Action::stop());
}

TEST(MeetingStopwatchRule, backToBackMeetingsStopFirst)
{
    const std::vector<CalendarEvent> events = {meeting("Daily", 0, 900), meeting("Review", 900, 1800)};
    MeetingStopwatchRule rule;
    Watch watch;
    watch.apply(rule.evaluate(events, ten + 0.5, true, watch.reading));
    EXPECT_EQ(rule.evaluate(events, ten + 900.5, true, watch.reading), Action::stop());
    // The stop left started set, and a started stopwatch counts as the user's even when paused, so
    // it has to be emptied before Review can start.
    watch.reading = {};
    EXPECT_EQ(rule.evaluate(events, ten + 901, true, watch.reading), Action::start("Review"));
}
