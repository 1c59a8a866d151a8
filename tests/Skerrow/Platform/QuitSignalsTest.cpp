/*
 * Raises three signals in the test's own process and expects each as one emission, in the order
 * raised.
 */
#include "Skerrow/Platform/QuitSignals.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QSignalSpy>

#include <csignal>

using namespace skerrow;

TEST(QuitSignals, interruptTerminateAndHangUpArriveOnTheMainLoop)
{
    // Must exist before the first raise: by default each of these signals ends the process.
    QuitSignals quitSignals;
    QSignalSpy spy(&quitSignals, &QuitSignals::received);
    ::raise(SIGTERM);
    ::raise(SIGINT);
    ::raise(SIGHUP);
    ASSERT_TRUE(test::waitUntil([&] { return spy.count() == 3; }));
    EXPECT_EQ(spy.at(0).at(0).toInt(), SIGTERM);
    EXPECT_EQ(spy.at(1).at(0).toInt(), SIGINT);
    EXPECT_EQ(spy.at(2).at(0).toInt(), SIGHUP);
}
