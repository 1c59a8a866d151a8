/*
 * Checks the notice that tells how long a download took. The tracker compares successive
 * snapshots: it remembers when a name first appeared as running, and when a ready file turns up it
 * looks for the matching name and measures up to the file's arrival. The first update only sets
 * the baseline, so each test begins with one. The tracker keeps names waiting in one set of
 * records and files already handled in another, and both are bounded.
 */
#include "SkerrowKit/Features/Downloads/DownloadDurationTracker.h"

#include "SkerrowKit/Features/Downloads/DurationNotice.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date start{1'800'000'000};

DownloadSnapshot running(std::initializer_list<std::string> names)
{
    DownloadSnapshot snapshot;
    for (const auto& name : names) snapshot.active.push_back({name, 10, std::nullopt, start});
    return snapshot;
}

// Nothing is running in this snapshot, so a download shown earlier disappears in the same update
// in which its file arrives.
DownloadSnapshot finished(const std::string& name, Date arrived)
{
    DownloadSnapshot snapshot;
    snapshot.ready = DownloadReady{"/d/" + name, 100, arrived};
    return snapshot;
}

}  // namespace

TEST(DownloadDurationTracker, oneNoticeForADownloadThatTookAWhile)
{
    DownloadDurationTracker tracker;
    EXPECT_EQ(tracker.update({}, start), std::nullopt);
    EXPECT_EQ(tracker.update(running({"clip.mov"}), start + 1), std::nullopt);
    const Date arrived = start + 30;
    // First seen at 1 s and arrived at 30 s gives 29 s; the update at 31 s does not lengthen it.
    const auto notice = tracker.update(finished("clip.mov", arrived), start + 31);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->id, "download-done");
    EXPECT_EQ(notice->kind, ActivityKind::device);
    EXPECT_EQ(notice->title, "Feito em 29 s");
    EXPECT_EQ(notice->detail, std::nullopt);
    EXPECT_EQ(notice->symbol, "arrow.down.circle.fill");
    EXPECT_EQ(notice->tone, ActivityTone::success);
    EXPECT_EQ(notice->expires, start + 35);
    // The same file in later snapshots is announced once.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tracker.update(finished("clip.mov", arrived), start + 32 + i), std::nullopt);
}

TEST(DownloadDurationTracker, whatGivesNoNotice)
{
    struct Case {
        std::string what;
        std::vector<std::pair<DownloadSnapshot, Date>> updates;
    };
    // Each row breaks one condition and would otherwise be long enough or recent enough. In the
    // first, the real starting time is unknown; in the fourth, 4 - 1 is only 3 seconds; in the
    // last, either vanished name could be the file, so neither is chosen.
    const Case cases[] = {
        {"running at the first update is not timed",
         {{running({"a.iso"}), start}, {finished("a.iso", start + 20), start + 21}}},
        {"another file arrives",
         {{{}, start}, {running({"clip.mov"}), start + 1}, {finished("other.mov", start + 30), start + 31}}},
        {"an arrival a minute ago",
         {{{}, start}, {running({"a.iso"}), start + 1}, {finished("a.iso", start + 30), start + 90}}},
        {"under five seconds",
         {{{}, start}, {running({"a.iso"}), start + 1}, {finished("a.iso", start + 4), start + 5}}},
        {"two vanished names, neither the file's",
         {{{}, start}, {running({"x.zip", "y.zip"}), start + 1}, {finished("z.zip", start + 30), start + 31}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DownloadDurationTracker tracker;
        for (const auto& [snapshot, at] : c.updates) EXPECT_EQ(tracker.update(snapshot, at), std::nullopt);
    }
}

TEST(DownloadDurationTracker, matchesAndForgets)
{
    DownloadDurationTracker tracker;
    tracker.update({}, start);
    tracker.update(running({"clip.mov"}), start + 1);
    // The wrong file leaves the download waiting for its own.
    EXPECT_EQ(tracker.update(finished("other.mov", start + 20), start + 21), std::nullopt);
    EXPECT_TRUE(tracker.seen.contains("clip.mov"));
    EXPECT_EQ(tracker.names(), (std::set<std::string>{"clip.mov"}));
    // Up to an hour.
    tracker.update({}, start + 1 + 3599);
    EXPECT_TRUE(tracker.seen.contains("clip.mov"));
    // Only the update at start + 1 showed the name as running, so this one is exactly an hour
    // later and forgets it, while one second earlier it was still kept.
    tracker.update({}, start + 1 + 3600);
    EXPECT_FALSE(tracker.seen.contains("clip.mov"));

    // One vanished unconfirmed download is whatever file comes next.
    DownloadDurationTracker unconfirmed;
    unconfirmed.update({}, start);
    unconfirmed.update(running({"Baixando…"}), start + 1);
    // The placeholder name can never equal the real file name, so being the only vanished one is
    // enough. 125 - 1 = 124 seconds, shown as whole minutes.
    const auto notice = unconfirmed.update(finished("Relatório final.pdf", start + 125), start + 126);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "Feito em 2 min");

    // A short one is still done with.
    DownloadDurationTracker quick;
    quick.update({}, start);
    quick.update(running({"a.iso"}), start + 1);
    // Three seconds is too short for a notice, but the download is still taken off the waiting
    // list and its file marked as handled, so it cannot be matched again later.
    EXPECT_EQ(quick.update(finished("a.iso", start + 4), start + 5), std::nullopt);
    EXPECT_TRUE(quick.seen.empty());
    EXPECT_EQ(quick.announced.size(), 1u);
}

TEST(DownloadDurationTracker, keepsFiftyAnnouncements)
{
    DownloadDurationTracker tracker;
    tracker.update({}, start);
    Date at = start;
    for (int i = 0; i < 51; ++i) {
        const std::string name = "f" + std::to_string(i);
        tracker.update(running({name}), at);
        ASSERT_TRUE(tracker.update(finished(name, at + 10), at + 11));
        at += 20;
        // The record grows to 50 and is then emptied before the next entry, rather than losing its
        // oldest one: the 51st round leaves a count of 1.
        EXPECT_EQ(tracker.announced.size(), i < 50 ? static_cast<std::size_t>(i + 1) : 1u);
    }
    // The key is the path, "@" and the arrival in whole seconds. The loop has already moved the
    // time on by 20, so that is taken back before adding the 10 seconds of the last download.
    EXPECT_EQ(*tracker.announced.begin(),
              "/d/f50@" + std::to_string(static_cast<long long>((at - 20 + 10).secondsSince1970)));
}

TEST(DurationNotice, downloadItemOnlyFromFiveSeconds)
{
    // The length is compared before any rounding, so 4.9 does not pass as 5.
    EXPECT_EQ(DurationNotice::downloadItem(4.9, start), std::nullopt);
    ASSERT_TRUE(DurationNotice::downloadItem(3660, start));
    EXPECT_EQ(DurationNotice::downloadItem(3660, start)->title, "Feito em 1 h 1 min");
}
