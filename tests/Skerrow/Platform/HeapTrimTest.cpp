/*
 * Checks when the heap is trimmed, on a clock that moves only when a test advances it. The trim
 * and collect callbacks just count or log, so a test can stop right before a deadline and then
 * step onto it. Construction and closing start the wait, and opening cancels it.
 */
#include "Skerrow/Platform/HeapTrim.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <string>

using namespace skerrow;
using namespace skerrow::test;

TEST(HeapTrim, trimsOnceTheIslandStayedClosedAndNotWhileItIsOpen)
{
    ManualScheduler scheduler;
    int trims = 0;
    HeapTrim trim(scheduler, [&] { ++trims; });

    trim.setOpen(false);
    scheduler.advance(HeapTrim::delay - 1);
    trim.setOpen(true);
    scheduler.advance(10 * HeapTrim::delay);
    EXPECT_EQ(trims, 0) << "opened again before the delay";

    trim.setOpen(false);
    scheduler.advance(HeapTrim::delay - 1);
    trim.setOpen(false);
    // The two waits together outlast one delay, so a timer left over from the first close would
    // fire here.
    scheduler.advance(HeapTrim::delay - 1);
    EXPECT_EQ(trims, 0) << "a second close starts the wait again";
    scheduler.advance(1);
    EXPECT_EQ(trims, 1);
    scheduler.advance(10 * HeapTrim::delay);
    EXPECT_EQ(trims, 1) << "once per close";
}

TEST(HeapTrim, trimsWhatTheStartLeftUnlessTheIslandOpensFirst)
{
    for (const bool opens : {false, true}) {
        ManualScheduler scheduler;
        int trims = 0;
        // Nothing is closed in this test: construction alone starts the wait.
        HeapTrim trim(scheduler, [&] { ++trims; });
        scheduler.advance(HeapTrim::delay - 1);
        if (opens) trim.setOpen(true);
        scheduler.advance(10 * HeapTrim::delay);
        EXPECT_EQ(trims, opens ? 0 : 1) << "opens " << opens;
    }
}

TEST(HeapTrim, collectsTheScriptHeapAndTrimsOnceWhatItLetGoIsDeleted)
{
    ManualScheduler scheduler;
    std::string steps;
    HeapTrim trim(scheduler, [&] { steps += "trim "; });
    trim.collect = [&] { steps += "collect "; };

    trim.setOpen(false);
    // Collection is due at delay less settle; this stops 0.5 before that.
    scheduler.advance(HeapTrim::delay - HeapTrim::settle - 0.5);
    EXPECT_EQ(steps, "") << "nothing is collected while the island may open again";
    scheduler.advance(0.5);
    EXPECT_EQ(steps, "collect ") << "the objects let go are deleted on a later turn of the event loop";
    scheduler.advance(HeapTrim::settle);
    EXPECT_EQ(steps, "collect trim ") << "trimmed when a close without a collection would be";

    trim.setOpen(false);
    scheduler.advance(HeapTrim::delay - HeapTrim::settle);
    // Opening in the gap between collection and trim still cancels the trim, so the log gains a
    // "collect" and nothing more.
    trim.setOpen(true);
    scheduler.advance(10 * HeapTrim::delay);
    EXPECT_EQ(steps, "collect trim collect ") << "opened again before the trim";
}

TEST(HeapTrim, collectsBeforeTheStartsTrimWhatIsSetAfterIt)
{
    ManualScheduler scheduler;
    std::string steps;
    HeapTrim trim(scheduler, [&] { steps += "trim "; });
    scheduler.advance(1);
    // The wait has been running since construction, so the callback has to be looked up when it is
    // due, not when the wait starts.
    trim.collect = [&] { steps += "collect "; };
    scheduler.advance(10 * HeapTrim::delay);
    EXPECT_EQ(steps, "collect trim ");
}
