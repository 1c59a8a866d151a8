/*
 * Checks on the real event loop that work runs on a later turn in deadline order, that cancels may
 * be repeated or outlive their scheduler, and that work may delete the scheduler running it.
 */
#include "Skerrow/Platform/MainScheduler.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>

#include <limits>

using namespace skerrow;

TEST(MainScheduler, workRunsOnALaterTurnInDeadlineOrder)
{
    MainScheduler scheduler;
    std::vector<std::string> ran;
    scheduler.schedule(0.05, [&] { ran.push_back("later"); });
    scheduler.schedule(0, [&] { ran.push_back("now"); });
    // Negative and NaN delays count as 0, and equal delays keep the order of scheduling.
    scheduler.schedule(-1, [&] { ran.push_back("negative"); });
    scheduler.schedule(std::numeric_limits<double>::quiet_NaN(), [&] { ran.push_back("nan"); });
    EXPECT_TRUE(ran.empty()) << "a delay of 0 never runs inside the caller";
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(test::waitUntil([&] { return ran.size() == 4; }));
    // Less than the 50 ms asked for, because the clock starts only after the work was scheduled.
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "negative", "nan", "later"}));
}

TEST(MainScheduler, cancelsAreIdempotentAndWorkDiesWithTheScheduler)
{
    int runs = 0;
    auto scheduler = std::make_unique<MainScheduler>();
    CancelAction cancel = scheduler->schedule(0, [&] { ++runs; });
    cancel();
    cancel();
    CancelAction ran = scheduler->schedule(0, [&] { ++runs; });
    ASSERT_TRUE(test::waitUntil([&] { return runs == 1; }));
    ran();
    ran();

    CancelAction orphan = scheduler->schedule(0, [&] { ++runs; });
    scheduler.reset();
    orphan();
    // Never true: it only keeps events running for a while, so orphaned work would show.
    test::waitUntil([] { return false; }, 30);
    EXPECT_EQ(runs, 1);
}

TEST(MainScheduler, workMayEndItsOwnScheduler)
{
    auto* scheduler = new MainScheduler;
    bool ran = false;
    scheduler->schedule(0, [&] {
        delete scheduler;
        ran = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return ran; }));
}
