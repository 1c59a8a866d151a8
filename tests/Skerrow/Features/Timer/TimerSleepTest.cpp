// The timer service on logind's sleep signals, from python3-dbusmock's logind on a private system bus.
#include "Skerrow/Features/Timer/TimerService.h"
#include "Skerrow/Platform/WorkspaceEvents.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/MockLogind.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

// Same course as a focus ending asleep in the service's own tests, but here sleep and wake arrive
// as logind's D-Bus signals through the workspace events, so the wiring between the two is covered
// as well.
TEST(TimerSleep, aFocusEndingBetweenSleepAndWakeIsNotCounted)
{
    TempHome home;
    PrivateBus bus(home.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    MockLogind logind(bus.address());
    QDBusConnection system = QDBusConnection::connectToBus(bus.address(), QStringLiteral("timer-system"));
    ASSERT_TRUE(MockLogind::cameUp(system)) << "dbusmock's logind did not come up";

    LinuxWorkspaceEvents events(system);
    ASSERT_TRUE(events.wakeAvailable());
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    double slept = 0;
    const Date start{1741359600};
    // One function serves as both clocks, since the system clock is not reset here. `slept` adds
    // time that the scheduler does not see.
    const auto now = [&] { return start + scheduler.now() + slept; };
    TimerService service({.defaults = defaults,
                          .scheduler = scheduler,
                          .now = now,
                          .wallNow = now,
                          .calendar = [] { return *Calendar::inTimeZone("America/Sao_Paulo"); },
                          .playSound = [](std::vector<std::uint8_t>) {}});
    QObject::connect(&events, &WorkspaceEvents::sleeping, &service, &TimerService::willSleep);
    QObject::connect(&events, &WorkspaceEvents::woke, &service, &TimerService::didWake);
    // The spies are connected after the service. Qt calls slots in the order they were connected,
    // so once a spy has counted a signal the service has already dealt with it.
    QSignalSpy sleeping(&events, &WorkspaceEvents::sleeping);
    QSignalSpy woke(&events, &WorkspaceEvents::woke);

    service.startPomodoro("Leitura");
    scheduler.advance(1400);
    ASSERT_TRUE(MockLogind::emitPrepareForSleep(system, true));
    ASSERT_TRUE(waitUntil([&] { return sleeping.count() == 1; }));
    // Suspended: the focus's end passes while nothing ticks.
    slept = 600;
    // False announces the wake. By now the clock stands at 1400 + 600 = 2000 seconds, past the
    // focus's end at 1500.
    ASSERT_TRUE(MockLogind::emitPrepareForSleep(system, false));
    ASSERT_TRUE(waitUntil([&] { return woke.count() == 1; }));

    const auto& timer = service.timer();
    EXPECT_EQ(timer.cycle->phase, CountdownTimer::Cycle::Phase::rest);
    EXPECT_EQ(timer.cycle->focusDone, 0);
    // The rest starts at the wake with its full length; `now()` has not moved since, because the
    // scheduler stood still.
    EXPECT_EQ(timer.state, CountdownTimer::State::running(now() + 300, 300));
    // A focus that was not counted must not leave a streak in the preferences either.
    EXPECT_FALSE(defaults.object(PomodoroStreak::defaultsKey));

    // Awake the next focus counts.
    scheduler.advance(300 + 1500);
    // 300 seconds of rest and 1500 of focus, this time with the ticks running, so the focus is
    // counted and its day stored.
    EXPECT_EQ(service.timer().cycle->focusDone, 1);
    EXPECT_TRUE(defaults.object(PomodoroStreak::defaultsKey));
}
