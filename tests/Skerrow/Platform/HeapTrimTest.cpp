#include "Skerrow/Platform/HeapTrim.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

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
        HeapTrim trim(scheduler, [&] { ++trims; });
        scheduler.advance(HeapTrim::delay - 1);
        if (opens) trim.setOpen(true);
        scheduler.advance(10 * HeapTrim::delay);
        EXPECT_EQ(trims, opens ? 0 : 1) << "opens " << opens;
    }
}
