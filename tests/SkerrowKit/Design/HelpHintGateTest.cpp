/*
 * A gate decides how long a help bubble waits before it shows: the full delay for a first one,
 * none while one is up or within a short grace after it hid. Times are passed in, so no test has
 * to sleep.
 */
#include "SkerrowKit/Design/HelpHintGate.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(HelpHintGate, waitsForAFirstBubbleOnly)
{
    const Date t0{0};
    HelpHintGate gate(1.8, 0.3);
    EXPECT_EQ(gate.delayBeforeShowing(t0), 1.8);
    // Asking for the delay leaves the gate unchanged.
    EXPECT_EQ(gate, HelpHintGate(1.8, 0.3));

    gate.didShow();
    EXPECT_EQ(gate.delayBeforeShowing(t0 - 60), 0);

    gate.didHide(t0);
    struct Case {
        const char* label;
        double after;
        double delay;
    };
    const Case cases[] = {
        {"at the hide", 0, 0},       {"within the grace", 0.29, 0}, {"at the end of the grace", 0.3, 1.8},
        {"0.35 s later", 0.35, 1.8}, {"clock set back", -0.1, 1.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(gate.delayBeforeShowing(t0 + c.after), c.delay);
    }
}

TEST(HelpHintGate, aHideWithoutABubbleKeepsNoGrace)
{
    HelpHintGate gate(1.8, 0.3);
    gate.didHide(Date{10});
    EXPECT_EQ(gate.delayBeforeShowing(Date{10.1}), 1.8);
    EXPECT_EQ(gate, HelpHintGate(1.8, 0.3));

    // A second hide does not restart the grace window.
    gate.didShow();
    gate.didHide(Date{20});
    gate.didHide(Date{20.25});
    // The window still ends at 20.3; restarted by the second hide, it would run to 20.55 and give
    // 0.
    EXPECT_EQ(gate.delayBeforeShowing(Date{20.32}), 1.8);
}
