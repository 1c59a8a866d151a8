/*
 * Checks the status text, tone and flag shown for a watch. Each case builds a real WatchState
 * through its own ingest calls, then asks for the line at a chosen time. A window that is gone
 * takes precedence over a hidden one, and a hidden one over the time since the change.
 */
#include "SkerrowKit/Features/RegionWatch/WatchStatusLine.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date t0{1700000000};
using Tone = WatchStatusLine::Tone;

/// A watch whose region changed at `t0`.
WatchState changedAtT0()
{
    // The first sample sets the reference and the two white ones confirm a change, so it is dated
    // t0 and not t0 - 2.
    WatchState state;
    state.ingest({std::vector<std::uint8_t>(1024, 0)}, t0 - 4);
    state.ingest({std::vector<std::uint8_t>(1024, 255)}, t0 - 2);
    state.ingest({std::vector<std::uint8_t>(1024, 255)}, t0);
    return state;
}

}  // namespace

TEST(WatchStatusLine, readsTheTimeSinceTheChangeInSecondsThenWholeMinutes)
{
    struct Row {
        double after;
        WatchStatusLine line;
    };
    // Times are cut down, not rounded: 59.9 stays at 59 seconds and 119 is one minute. Minutes do
    // not turn into hours, so 3600 reads as 60.
    const Row rows[] = {
        {0, {"Mudou há 0 s", Tone::success, true}},     {59, {"Mudou há 59 s", Tone::success, true}},
        {59.9, {"Mudou há 59 s", Tone::success, true}}, {60, {"Mudou há 1 min", Tone::success, true}},
        {119, {"Mudou há 1 min", Tone::success, true}}, {3600, {"Mudou há 60 min", Tone::success, true}},
    };
    const auto state = changedAtT0();
    for (const auto& row : rows) EXPECT_EQ(WatchStatusLine::of(state, false, t0 + row.after), row.line) << row.after;
}

TEST(WatchStatusLine, aHiddenWindowComesBeforeTheTimeButNotBeforeTheEnd)
{
    EXPECT_EQ(WatchStatusLine::of(WatchState(), false, t0), (WatchStatusLine{"Sem mudanças ainda", Tone::quiet, true}));
    auto hidden = changedAtT0();
    hidden.ingestPresence(WindowPresence::hidden);
    EXPECT_EQ(WatchStatusLine::of(hidden, false, t0), (WatchStatusLine{"Janela escondida", Tone::quiet, false}));
    hidden.ingestPresence(WindowPresence::onScreen);
    // Pausing keeps the time of the last change, so the count goes on from t0 once the window is
    // back.
    EXPECT_EQ(WatchStatusLine::of(hidden, false, t0 + 5).text, "Mudou há 5 s");
    auto ended = changedAtT0();
    ended.ingestPresence(WindowPresence::gone);
    EXPECT_EQ(WatchStatusLine::of(ended, true, t0),
              (WatchStatusLine{"A janela sumiu. A vigia parou.", Tone::warning, false}));
    // The state is hidden again first, to show that a paused watch can still end.
    hidden.ingestPresence(WindowPresence::hidden);
    hidden.ingestPresence(WindowPresence::gone);
    EXPECT_EQ(WatchStatusLine::of(hidden, true, t0).text, "A janela sumiu. A vigia parou.")
        << "a window closed while hidden has gone";
}
