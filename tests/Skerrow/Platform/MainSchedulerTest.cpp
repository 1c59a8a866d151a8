#include "Skerrow/Platform/MainScheduler.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QElapsedTimer>
#include <QObject>

#include <cmath>
#include <limits>

using namespace skerrow;

TEST(MainScheduler, workRunsOnALaterTurnInDeadlineOrder)
{
    QObject context;
    MainScheduler scheduler(&context);
    std::vector<std::string> ran;
    scheduler.schedule(0.05, [&] { ran.push_back("later"); });
    scheduler.schedule(0, [&] { ran.push_back("now"); });
    scheduler.schedule(-1, [&] { ran.push_back("negative"); });
    scheduler.schedule(std::numeric_limits<double>::quiet_NaN(), [&] { ran.push_back("nan"); });
    EXPECT_TRUE(ran.empty()) << "a delay of 0 never runs inside the caller";
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(test::waitUntil([&] { return ran.size() == 4; }));
    EXPECT_GE(clock.elapsed(), 45);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "negative", "nan", "later"}));
}

TEST(MainScheduler, cancelsAreIdempotentAndWorkDiesWithItsContext)
{
    int runs = 0;
    auto context = std::make_unique<QObject>();
    MainScheduler scheduler(context.get());
    CancelAction cancel = scheduler.schedule(0, [&] { ++runs; });
    cancel();
    cancel();
    CancelAction ran = scheduler.schedule(0, [&] { ++runs; });
    ASSERT_TRUE(test::waitUntil([&] { return runs == 1; }));
    ran();
    ran();

    scheduler.schedule(0, [&] { ++runs; });
    CancelAction orphan = scheduler.schedule(0, [&] { ++runs; });
    context.reset();
    orphan();
    test::waitUntil([] { return false; }, 30);
    EXPECT_EQ(runs, 1);
    scheduler.schedule(0, [&] { ++runs; })();
    test::waitUntil([] { return false; }, 30);
    EXPECT_EQ(runs, 1);
}

TEST(MainScheduler, workMayEndItsOwnContext)
{
    auto* context = new QObject;
    MainScheduler scheduler(context);
    bool ran = false;
    scheduler.schedule(0, [&] {
        delete context;
        ran = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return ran; }));
}
