/*
 * Runs a MeetingService on top of a calendar folder and a clock moved by hand, and checks the
 * countdown it posts, what a click does, how it drives a stopwatch and that it rereads after
 * sleep. The fixture plays the surroundings of the service: its callbacks record posts, stopwatch
 * actions and opened links for the tests to compare. The events are on disk and the service is on
 * before a test calls grant(), so the first posts come from that read. After it, tests move time
 * with advance(), which keeps clock and scheduler together.
 */
#include "Skerrow/Features/Calendar/MeetingService.h"

#include "Skerrow/Platform/WorkspaceEvents.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "tests/Skerrow/Features/Calendar/CalendarFolder.h"
#include "tests/support/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QUrl>

using namespace skerrow;
using skerrow::test::timed;

namespace {

/// 2026-12-16 13:00 UTC.
const Date noon{1797426000};
// This link is what joins the location of the daily to the URL a click must open.
const std::string zoom = "https://acme.zoom.us/j/123456";

// Two meetings serve the tests: the daily at 13:04:30 UTC, which has a link, and the room at 15:00
// UTC, which has none.
class MeetingServiceTest : public testing::Test {
protected:
    MeetingServiceTest()
    {
        meetings.onActivity = [this](const std::string& id, std::optional<ActivityItem> item) {
            // An empty item withdraws the activity. It is recorded as a dash, so posts and
            // withdrawals are compared in one sequence.
            posted.push_back({id, item ? item->title : "-"});
        };
        meetings.stopwatchState = [this] { return stopwatch; };
        meetings.onStopwatch = [this](const MeetingStopwatchRule::Action& action) {
            actions.push_back(action);
            // Behaves as a stopwatch would, so that the next stopwatchState() reading reflects the
            // action. A label that is already there is kept.
            stopwatch.started = true;
            stopwatch.isRunning = action.kind == MeetingStopwatchRule::Action::Kind::start;
            if (!stopwatch.label) stopwatch.label = action.title;
        };
        // Daily starts 4 min 30 s from now, with its call in the location.
        folder.add("daily", timed("daily", "Daily", "20261216T130430Z", "20261216T131930Z", "LOCATION:" + zoom + "\n"));
        folder.add("room", timed("room", "Sala 3", "20261216T150000Z", "20261216T153000Z"));
        meetings.setActive(true);
    }

    // The clock moves before the timers fire, so a callback due in the middle of a step already
    // reads the time at its end. Tests that need the posts in between take smaller steps.
    void advance(double seconds)
    {
        folder.now += seconds;
        folder.scheduler.advance(seconds);
    }

    // Empties the record while returning it, so each check sees just what was posted since the one
    // before.
    std::vector<std::pair<std::string, std::string>> takePosted() { return std::exchange(posted, {}); }

    // Declared before meetings, which is built from its service, preferences and scheduler; it is
    // therefore made first and destroyed last.
    test::CalendarFolder folder{noon};
    std::vector<QUrl> opened;
    MeetingService meetings{folder.service,
                            {.defaults = folder.defaults,
                             .scheduler = folder.scheduler,
                             .clock = [this] { return folder.now; },
                             .openURL = [this](const QUrl& url) { opened.push_back(url); }}};
    std::vector<std::pair<std::string, std::string>> posted;
    MeetingStopwatchRule::Reading stopwatch;
    std::vector<MeetingStopwatchRule::Action> actions;
    // The id joins the event's id and its start in Unix seconds: 1797426000 plus 270 s is
    // 1797426270.
    const std::string dailyID = "meeting-daily@1797426270";
};

}  // namespace

TEST_F(MeetingServiceTest, countsDownEveryFifteenSecondsAndGoesAtTheStart)
{
    folder.grant();
    // With 270 s left, which is 4.5 minutes, the text rounds up to 5. At 255 s it is still 5, and
    // at exactly 240 s it becomes 4.
    EXPECT_EQ(takePosted(), (decltype(posted){{dailyID, "em 5 min"}}));
    advance(15);
    EXPECT_EQ(takePosted(), (decltype(posted){{dailyID, "em 5 min"}}));
    advance(15);
    EXPECT_EQ(takePosted(), (decltype(posted){{dailyID, "em 4 min"}}));
    advance(225);  // 15 s before the start
    // The step of 225 s spans many ticks, so just the last post is compared. The 15 s that are
    // left round up to one minute.
    EXPECT_EQ(takePosted().back(), (std::pair<std::string, std::string>{dailyID, "em 1 min"}));
    advance(15);
    EXPECT_EQ(takePosted(), (decltype(posted){{dailyID, "-"}}));
    // The room at 15:00 opens its window at 14:55 and the service sleeps until then.
    EXPECT_EQ(folder.scheduler.deadlines(), (std::vector<double>{3600, 6900.5}));
    // Deadlines count from the scheduler's start, so the 270 s already spent are taken off. This
    // lands half a second past 14:55.
    advance(6900.5 - 270);
    EXPECT_EQ(takePosted(), (decltype(posted){{"meeting-room@1797433200", "em 5 min"}}));

    // Switched off: gone at once, nothing left waiting but the calendar's own work.
    meetings.setActive(false);
    EXPECT_EQ(takePosted(), (decltype(posted){{"meeting-room@1797433200", "-"}}));
    EXPECT_EQ(folder.scheduler.pending(), 0u);
}

TEST_F(MeetingServiceTest, aClickDismissesTheMeetingAndOpensItsCall)
{
    folder.grant();
    takePosted();
    // An id that was not announced is not handled, and it opens no link and withdraws nothing.
    EXPECT_FALSE(meetings.activate("meeting-unknown@1"));
    EXPECT_TRUE(meetings.activate(dailyID));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QString::fromStdString(zoom))});
    EXPECT_EQ(takePosted(), (decltype(posted){{dailyID, "-"}}));
    advance(15);
    EXPECT_TRUE(takePosted().empty()) << "a dismissed meeting is not announced again";

    // A meeting without a link is dismissed, and the island opens instead.
    advance(6900.5 - 15);
    // The single post is the room's countdown: the dismissed daily has meanwhile started and ended
    // without a word.
    EXPECT_EQ(takePosted().size(), 1u);
    EXPECT_FALSE(meetings.activate("meeting-room@1797433200"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(takePosted(), (decltype(posted){{"meeting-room@1797433200", "-"}}));
}

TEST_F(MeetingServiceTest, theStopwatchStartsAndPausesWithTheMeeting)
{
    // Set before access is granted, so the rule is on from the first read.
    folder.defaults.set(MeetingStopwatchRule::enabledKey, true);
    folder.grant();
    EXPECT_TRUE(actions.empty());
    // The daily starts at 270 s, so this is half a second into it.
    advance(270.5);
    EXPECT_EQ(actions, std::vector<MeetingStopwatchRule::Action>{MeetingStopwatchRule::Action::start("Daily")});
    // The daily lasts 900 s and ends at 1170 s. This step reaches 1169.5 s, just short of the end,
    // and the next one passes it.
    advance(899);
    EXPECT_EQ(actions.size(), 1u);
    advance(1);
    EXPECT_EQ(actions.back(), MeetingStopwatchRule::Action::stop());
    EXPECT_FALSE(stopwatch.isRunning);
}

TEST_F(MeetingServiceTest, wakingFromSleepReadsTheCalendarOnce)
{
    folder.grant();
    test::PrivateBus bus(folder.home.path());
    ASSERT_FALSE(bus.address().isEmpty());
    QProcess logind;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock takes this bus for the system bus, so the test neither needs nor disturbs the
    // machine's own logind.
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
    logind.setProcessEnvironment(environment);
    logind.start("/usr/bin/python3", {"-m", "dbusmock", "--template", "logind"});
    QDBusConnection system = QDBusConnection::connectToBus(bus.address(), "meeting-test-system");
    const QString login1 = "org.freedesktop.login1";
    // The mock runs in another process, so its name has to appear on the bus before anything can
    // subscribe to it or call it.
    ASSERT_TRUE(test::waitUntil([&] { return system.interface()->isServiceRegistered(login1).value(); }));

    LinuxWorkspaceEvents workspace(system);
    ASSERT_TRUE(workspace.wakeAvailable());
    QObject::connect(&workspace, &WorkspaceEvents::woke, &meetings, &MeetingService::woke);
    QSignalSpy reloads(&folder.service, &CalendarService::reloaded);
    // Asks the mock to send PrepareForSleep, whose argument is true before sleeping and false
    // after waking. Returns whether the mock answered.
    const auto emitSleep = [&](bool sleeping) {
        auto call = QDBusMessage::createMethodCall(login1, "/org/freedesktop/login1", "org.freedesktop.DBus.Mock",
                                                   "EmitSignal");
        call << "org.freedesktop.login1.Manager"
             << "PrepareForSleep"
             << "b" << QVariant::fromValue(QVariantList{sleeping});
        return system.call(call).type() == QDBusMessage::ReplyMessage;
    };
    ASSERT_TRUE(emitSleep(true));
    ASSERT_TRUE(emitSleep(false));
    ASSERT_TRUE(test::waitUntil([&] { return reloads.count() >= 1; }));
    // The signal going to sleep read nothing; a second wake would be a second read.
    ASSERT_TRUE(emitSleep(false));
    ASSERT_TRUE(test::waitUntil([&] { return reloads.count() >= 2; }));
    // Three signals and exactly two reads: one for each wake.
    EXPECT_EQ(reloads.count(), 2);
    logind.kill();
    logind.waitForFinished();
}
