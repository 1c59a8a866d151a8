/*
 * Checks when the stay-awake service holds the idle lock, when it gives it back and what it
 * stores. Most tests build the service through a fixture whose clock is the hand-moved scheduler's
 * time added to a fixed start, so one `advance` both moves the time and runs the checks that fall
 * due. The service reads its mode from the preferences when it is built, weighs it against the
 * clock and the agent sessions, then asks the inhibitor for the lock. The last three tests put the
 * logind inhibitor on a private bus, or on a bus address that cannot be reached, in place of the
 * counting one.
 */
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"

#include "tests/support/ManualScheduler.h"
#include "tests/support/MockLogind.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// Counts the locks taken, as the system would see them.
class CountingInhibitor : public IdleInhibitor {
public:
    // A lock already held is granted again without being counted, so `taken` tells a lock that was
    // kept from one dropped and taken anew. `refuse` stops new locks only: setting it while one is
    // held leaves that one in place.
    bool hold() override
    {
        if (!held && !refuse) {
            held = true;
            ++taken;
        }
        return held;
    }
    void release() override { held = false; }
    // Gives a reason whenever nothing is held, even before the first `hold()`. A service that
    // reports no refusal while it asks for nothing must therefore decide that itself and not pass
    // this answer on.
    std::optional<IdleLockRefusal> refusal() const override
    {
        return held ? std::nullopt : std::optional(IdleLockRefusal::noLogind);
    }

    bool held = false;
    bool refuse = false;
    int taken = 0;
};

// Keeps the service together with what it works on. `service` is declared last so that it is
// destroyed first, while the scheduler, the preferences and the inhibitor still exist. The clock
// it gets captures `this`, so a fixture must not be copied or moved once `make()` has run.
struct Fixture {
    explicit Fixture(nlohmann::json stored = nlohmann::json::object()) : defaults(std::move(stored)) {}

    // Separate from the constructor because the service acts on the stored mode as soon as it is
    // built: a test that wants a refusal sets `refuse` first. The reference is good until the next
    // `make()` or the end of the fixture.
    StayAwakeService& make()
    {
        service = std::make_unique<StayAwakeService>(StayAwakeService::Context{
            .defaults = defaults, .scheduler = scheduler, .now = [this] { return now(); }, .inhibitor = inhibitor});
        return *service;
    }
    Date now() const { return start + scheduler.now(); }
    // The fallback is no mode's text, so a key that was never written cannot pass for a stored
    // "off".
    std::string stored() const { return defaults.string(StayAwakeMode::defaultsKey).value_or("<none>"); }

    const Date start{1700000000};
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    CountingInhibitor inhibitor;
    std::unique_ptr<StayAwakeService> service;
};

nlohmann::json storedMode(const std::string& text) { return nlohmann::json{{"stayAwakeMode", text}}; }

// The id is the same for each session made here, which is enough for lists of one.
AgentSession session(AgentState state, Date updatedAt)
{
    AgentSession made;
    made.id = "s";
    made.state = state;
    made.updatedAt = updatedAt;
    return made;
}

}  // namespace

TEST(StayAwakeService, startsFromTheStoredModeAndWritesTheReadingBack)
{
    struct Row {
        std::string stored;
        std::string written;
        bool holding;
    };
    // Read against a clock at 1700000000: the first `until` ended 1000 seconds ago and is written
    // back as "off", the second has 3600 seconds left and is kept as it was. "agent" stays stored
    // though no session is there to hold for, and text that cannot be read becomes "off".
    const Row rows[] = {
        {"forever", "forever", true},
        {"until:1699999000:1", "off", false},
        {"until:1700003600:1", "until:1700003600:1", true},
        {"agent", "agent", false},
        {"nonsense", "off", false},
    };
    for (const auto& row : rows) {
        Fixture fixture(storedMode(row.stored));
        auto& service = fixture.make();
        EXPECT_EQ(fixture.stored(), row.written) << row.stored;
        EXPECT_EQ(service.isHolding(), row.holding) << row.stored;
        // The service's own word and the inhibitor's state are compared separately, so a service
        // that claims a lock it does not have fails here.
        EXPECT_EQ(fixture.inhibitor.held, row.holding) << row.stored;
    }
}

TEST(StayAwakeService, anHourEndsOffStoredAndReleased)
{
    Fixture fixture;
    auto& service = fixture.make();
    QSignalSpy holding(&service, &StayAwakeService::holdingChanged);
    service.setMode(StayAwakeMode::hoursFrom(1, fixture.now()));
    EXPECT_TRUE(service.isHolding());
    // One wake-up is planned, for the moment the hour ends.
    EXPECT_EQ(fixture.scheduler.deadlines(), std::vector<double>{3600});

    // Switching to two hours keeps the same lock and moves the end.
    fixture.scheduler.advance(600);
    // Asked for at 600, so the end moves to 600 + 7200 = 7800. The single pending wake-up below
    // shows that the one for the first hour was replaced, not left beside the new one.
    service.setMode(StayAwakeMode::hoursFrom(2, fixture.now()));
    EXPECT_EQ(fixture.inhibitor.taken, 1);
    ASSERT_EQ(fixture.scheduler.pending(), 1u);

    // Lands exactly on 7800: the end itself no longer counts as held.
    fixture.scheduler.advance(7200);
    EXPECT_EQ(service.mode(), StayAwakeMode::off());
    EXPECT_EQ(fixture.stored(), "off");
    EXPECT_FALSE(service.isHolding());
    EXPECT_FALSE(fixture.inhibitor.held);
    EXPECT_EQ(fixture.scheduler.pending(), 0u);
    // The last signal must carry false, since listeners learn from it that the lock is gone.
    EXPECT_FALSE(holding.constLast().at(0).toBool());
}

TEST(StayAwakeService, aLongHoldWaitsAnHourAtATime)
{
    // The scheduler's clock stops in a suspend; each hour reads the wall clock again.
    Fixture fixture;
    auto& service = fixture.make();
    service.setMode(StayAwakeMode::until(fixture.now() + 10 * 86400, 0));
    // The end is 864000 seconds away, yet the wait is cut to 3600.
    EXPECT_EQ(fixture.scheduler.deadlines(), std::vector<double>{3600});
    fixture.scheduler.advance(3600);
    EXPECT_TRUE(service.isHolding());
    // Deadlines are times on the scheduler's clock, not delays: after the first hour the next
    // check is due at 3600 + 3600.
    EXPECT_EQ(fixture.scheduler.deadlines(), std::vector<double>{7200});
}

TEST(StayAwakeService, whileAgentFollowsTheSessions)
{
    Fixture fixture;
    auto& service = fixture.make();
    service.setMode(StayAwakeMode::whileAgent());
    EXPECT_FALSE(service.isHolding());
    // With no session nothing can run out, so no check is planned; a new session list is what
    // wakes the service.
    EXPECT_EQ(fixture.scheduler.pending(), 0u);

    // Waiting, updated 29 minutes ago: held, and checked every minute until the half hour is over.
    service.setSessionList({session(AgentState::waiting, fixture.now() - 29 * 60)});
    // 29 minutes are 1740 seconds of the 1800 allowed, so the check 60 seconds later falls right
    // on the limit and releases.
    EXPECT_TRUE(service.isHolding());
    EXPECT_EQ(fixture.scheduler.deadlines(), std::vector<double>{60});
    fixture.scheduler.advance(60);
    EXPECT_FALSE(service.isHolding());
    EXPECT_EQ(fixture.scheduler.pending(), 0u);

    // Working, two hours old: held until three hours have passed.
    service.setSessionList({session(AgentState::working, fixture.now() - 7200)});
    // The session is 7200 seconds old and the limit is 10800. After 3540 more seconds it stands at
    // 10740 and still holds; the last 60 reach the limit.
    EXPECT_TRUE(service.isHolding());
    fixture.scheduler.advance(3540);
    EXPECT_TRUE(service.isHolding());
    fixture.scheduler.advance(60);
    EXPECT_FALSE(service.isHolding());
    // Letting go of the lock does not end the mode, so a later session can hold again.
    EXPECT_EQ(fixture.stored(), "agent");
}

TEST(StayAwakeService, aRefusedLockIsTriedAgainAtTheNextEvaluation)
{
    Fixture fixture;
    fixture.inhibitor.refuse = true;
    auto& service = fixture.make();
    service.setMode(StayAwakeMode::forever_());
    EXPECT_FALSE(service.isHolding());
    fixture.inhibitor.refuse = false;
    // The mode is not set a second time: evaluating alone must ask again, because the wish for a
    // lock outlives the refusal.
    service.evaluate();
    EXPECT_TRUE(service.isHolding());
}

TEST(StayAwakeService, aHoldAskedForAndRefusedIsSaidAsRefusedUntilItHoldsOrIsNoLongerAsked)
{
    Fixture fixture;
    fixture.inhibitor.refuse = true;
    auto& service = fixture.make();
    EXPECT_EQ(service.refusal(), std::nullopt) << "off asks for nothing";
    QSignalSpy holding(&service, &StayAwakeService::holdingChanged);
    service.setMode(StayAwakeMode::until(fixture.now() + 1800, 0));
    EXPECT_FALSE(service.isHolding());
    EXPECT_EQ(service.refusal(), IdleLockRefusal::noLogind);
    // `holdingChanged` is sent although `isHolding()` was false before and after. Listeners must
    // read the refusal too and not take the signal as a flip of the held state.
    EXPECT_EQ(holding.count(), 1) << "the views hear of the refusal";

    // Agent mode with no agent at work asks for nothing, so nothing was refused.
    service.setMode(StayAwakeMode::whileAgent());
    EXPECT_EQ(service.refusal(), std::nullopt);
    service.setSessionList({session(AgentState::working, fixture.now())});
    EXPECT_EQ(service.refusal(), IdleLockRefusal::noLogind);

    fixture.inhibitor.refuse = false;
    service.evaluate();
    EXPECT_TRUE(service.isHolding());
    EXPECT_EQ(service.refusal(), std::nullopt);
    // Set before the release so that a service which asked again on its way out would be turned
    // down and report it.
    fixture.inhibitor.refuse = true;
    service.release();
    EXPECT_EQ(service.refusal(), std::nullopt) << "given back at quit, not refused";
}

TEST(StayAwakeService, releaseAtQuitKeepsTheMode)
{
    Fixture fixture(storedMode("agent"));
    auto& service = fixture.make();
    service.setSessionList({session(AgentState::working, fixture.now())});
    ASSERT_TRUE(service.isHolding());
    // Drops the lock and the planned check but does not store "off", so the next start finds agent
    // mode again.
    service.release();
    EXPECT_FALSE(service.isHolding());
    EXPECT_FALSE(fixture.inhibitor.held);
    EXPECT_EQ(fixture.scheduler.pending(), 0u);
    EXPECT_EQ(fixture.stored(), "agent");
}

TEST(StayAwakeService, holdsLogindsIdleLockByItsName)
{
    TempHome home;
    PrivateBus bus(home.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    MockLogind logind(bus.address());
    // Qt keeps connections by name, so each of the bus tests uses a name of its own to avoid being
    // given another test's connection.
    QDBusConnection system = QDBusConnection::connectToBus(bus.address(), QStringLiteral("awake-system"));
    ASSERT_TRUE(MockLogind::cameUp(system)) << "dbusmock's logind did not come up";

    MemoryPreferences defaults(storedMode("forever"));
    ManualScheduler scheduler;
    LogindIdleInhibitor inhibitor(system, QString::fromUtf8(StayAwakeService::inhibitorName));
    StayAwakeService service(
        {.defaults = defaults, .scheduler = scheduler, .now = [] { return Date{1700000000}; }, .inhibitor = inhibitor});
    EXPECT_TRUE(service.isHolding());
    // The order is that of logind's Inhibit call: what is blocked, who asks, why, and the mode.
    // "block" holds idleness off for as long as the lock lives, where "delay" would only postpone
    // it.
    const QStringList held = {QStringLiteral("idle|Brimlet|Brimlet: ficar acordado|block")};
    EXPECT_EQ(MockLogind::inhibitors(system), held);

    service.setMode(StayAwakeMode::off());
    // logind ends a lock when its file descriptor is closed and notices that on its own time, so
    // the release is waited for. Taking the lock is a call with a reply, so the list can be
    // compared at once.
    EXPECT_TRUE(waitUntil([&] { return MockLogind::inhibitors(system).isEmpty(); }));
    service.setMode(StayAwakeMode::forever_());
    EXPECT_EQ(MockLogind::inhibitors(system), held);
    service.release();
    EXPECT_TRUE(waitUntil([&] { return MockLogind::inhibitors(system).isEmpty(); }));
}

TEST(StayAwakeService, withoutLogindNothingIsHeld)
{
    TempHome home;
    PrivateBus bus(home.path());
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection system = QDBusConnection::connectToBus(bus.address(), QStringLiteral("awake-nobody"));
    LogindIdleInhibitor inhibitor(system, QStringLiteral("x"));
    // The bus is there but nobody on it answers for logind. `available()` speaks for the
    // connection alone; it takes a `hold()` to find out that the lock cannot be had.
    EXPECT_TRUE(inhibitor.available());
    EXPECT_FALSE(inhibitor.hold());
    EXPECT_EQ(inhibitor.refusal(), IdleLockRefusal::noLogind);
}

TEST(StayAwakeService, withoutASystemBusNoLockCanBeHadAndTheRefusalSaysSo)
{
    TempHome home;
    // Points at a socket that does not exist inside the temporary home, so the connection fails
    // whatever the machine's own system bus is doing.
    QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=") +
                                                             QString::fromStdString((home.path() / "no-bus").string()),
                                                         QStringLiteral("awake-no-bus"));
    ASSERT_FALSE(none.isConnected());
    LogindIdleInhibitor inhibitor(none, QStringLiteral("x"));
    EXPECT_FALSE(inhibitor.available());
    EXPECT_EQ(inhibitor.refusal(), std::nullopt) << "nothing asked yet";
    MemoryPreferences defaults(storedMode("forever"));
    ManualScheduler scheduler;
    // The stored "forever" makes the service ask during construction, which turns the empty
    // refusal above into `noSystemBus`.
    StayAwakeService service(
        {.defaults = defaults, .scheduler = scheduler, .now = [] { return Date{1700000000}; }, .inhibitor = inhibitor});
    EXPECT_FALSE(service.isHolding());
    EXPECT_FALSE(service.available());
    EXPECT_EQ(service.refusal(), IdleLockRefusal::noSystemBus);
}
