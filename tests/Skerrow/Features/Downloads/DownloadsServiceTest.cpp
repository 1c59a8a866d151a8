/*
 * Drives DownloadsService against a real folder in a temporary home, while its timers run on a
 * scheduler the test moves by hand. Changes to the folder's entries reach the service through an
 * inotify watch, so tests wait for the snapshot to show them; retries and refreshes happen only
 * when the scheduler is advanced. The fixture supplies the preferences, the clock, the folder and
 * the watch factory, and gathers the notices that come back. Each test builds the service with
 * make() and then calls start(), after laying out whatever the first scan should find.
 */
#include "Skerrow/Features/Downloads/DownloadsService.h"

#include "Skerrow/Platform/FolderWatch.h"
#include "SkerrowKit/Features/Downloads/DownloadsFolder.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// Whole seconds, the same grain setModified() writes, so times taken here and file times compare
// without fractions.
Date wallNow() { return Date{static_cast<double>(::time(nullptr))}; }

// Sets the access and modification times alike and drops any fraction of a second. A failed
// assertion leaves only this helper, not the test that called it.
void setModified(const fs::path& path, Date modified)
{
    const timespec stamp{static_cast<time_t>(modified.secondsSince1970), 0};
    const timespec times[2] = {stamp, stamp};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct Fixture {
    Fixture() { fs::create_directories(downloads); }

    // The callbacks capture the fixture itself, so it must stay in place while the service lives.
    // A second call would replace the service and end the references handed out earlier.
    DownloadsService& make()
    {
        service = std::make_unique<DownloadsService>(DownloadsService::Context{
            .defaults = defaults,
            .scheduler = scheduler,
            .now = [this] { return wallNow() + offset; },
            .userDownloads = downloads.string(),
            .makeWatch =
                [this] {
                    // Counting the watches built lets a test tell a watch that was kept from one
                    // that was replaced by another on the same folder.
                    ++watches;
                    return std::make_unique<InotifyFolderWatch>(InotifyFolderWatch::Changes::entries);
                }});
        service->onNotice = [this](const ActivityItem& item) { notices.push_back(item); };
        return *service;
    }

    /// Waits for the scans asked so far to be applied.
    bool settled(const std::function<bool()>& condition) { return waitUntil(condition); }

    // Order matters here: downloads is derived from home, and service comes last so that it is
    // destroyed first, while the preferences, scheduler and notices it refers to still exist.
    TempHome home;
    fs::path downloads = home.path() / "Downloads";
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    TimeInterval offset = 0;
    int watches = 0;
    std::vector<ActivityItem> notices;
    std::unique_ptr<DownloadsService> service;
};

}  // namespace

TEST(DownloadsService, watchesTheChosenFolderAndFollowsTheChoice)
{
    Fixture f;
    auto& service = f.make();
    service.start();
    // A repeated start must keep the first watch, hence the count of one below.
    service.start();
    EXPECT_EQ(f.watches, 1);
    EXPECT_EQ(service.watched(), f.downloads.string());
    EXPECT_TRUE(service.isWatching());

    const fs::path other = f.home.path() / "Elsewhere";
    fs::create_directories(other);
    writeFile(other / "report.pdf", "pdf");
    f.defaults.set(DownloadsFolder::key, other.string());
    service.folderPreferenceChanged();
    EXPECT_EQ(service.watched(), other.string());
    EXPECT_EQ(f.watches, 2);
    ASSERT_TRUE(f.settled([&] { return service.snapshot().ready.has_value(); }));
    EXPECT_EQ(service.snapshot().ready->path, (other / "report.pdf").string());

    // The folder left behind going away is no news of the one watched now.
    fs::remove_all(f.downloads);
    writeFile(other / "later.pdf", "pdf");
    // Both files may be written within the same second; a time five seconds ahead makes later.pdf
    // clearly the newer one.
    setModified(other / "later.pdf", wallNow() + 5);
    ASSERT_TRUE(f.settled([&] { return service.snapshot().ready->name() == "later.pdf"; }));
    EXPECT_TRUE(service.isWatching());
    // A lost folder would leave a retry waiting in the scheduler, so an empty queue shows that the
    // removal was not taken for the watched folder's.
    EXPECT_EQ(f.scheduler.pending(), 0u) << "no retry";
    // Put back because the empty choice at the end returns to this folder.
    fs::create_directories(f.downloads);

    // Another preference, or the same folder again, leaves the watch as it is.
    f.defaults.set("noNotchBarStyle", std::string("handle"));
    service.folderPreferenceChanged();
    EXPECT_EQ(f.watches, 2);
    // An empty choice is the user's Downloads folder.
    f.defaults.set(DownloadsFolder::key, std::string());
    service.folderPreferenceChanged();
    EXPECT_EQ(service.watched(), f.downloads.string());
}

TEST(DownloadsService, aFolderThatComesLater)
{
    Fixture f;
    // The fixture's constructor has already made the folder, so it is taken away before the
    // service looks for it.
    fs::remove(f.downloads);
    auto& service = f.make();
    service.start();
    EXPECT_FALSE(service.isWatching());
    EXPECT_TRUE(service.snapshot().isEmpty());
    fs::create_directories(f.downloads);
    // Stops one second short of the retry, so the next advance of one second lands exactly on it
    // and proves the length of the wait.
    f.scheduler.advance(DownloadsService::retryAfter - 1);
    EXPECT_FALSE(service.isWatching());
    f.scheduler.advance(1);
    EXPECT_TRUE(service.isWatching());

    // Removed, it is tried again after the same wait, or at once when the island opens.
    fs::remove(f.downloads);
    // The removal is reported by the real watch and has to be waited for; the retry it schedules
    // stays pending until the scheduler is moved.
    ASSERT_TRUE(waitUntil([&] { return !service.isWatching(); }));
    EXPECT_EQ(f.scheduler.pending(), 1u);
    fs::create_directories(f.downloads);
    service.setOpen(true);
    EXPECT_TRUE(service.isWatching());
    // Opening also cancels the pending retry, which has nothing left to do once the folder is
    // watched.
    EXPECT_EQ(f.scheduler.pending(), 0u);
}

TEST(DownloadsService, entriesComingAndGoingRescanWithoutATimer)
{
    Fixture f;
    auto& service = f.make();
    service.start();
    writeFile(f.downloads / "photo.jpg", "jpeg");
    ASSERT_TRUE(f.settled([&] { return service.snapshot().ready.has_value(); }));
    EXPECT_EQ(service.snapshot().ready->name(), "photo.jpg");
    fs::remove(f.downloads / "photo.jpg");
    ASSERT_TRUE(f.settled([&] { return service.snapshot().isEmpty(); }));
    // With no download active there is nothing to refresh, so both changes above came through the
    // watch alone.
    EXPECT_FALSE(service.isRefreshing());
    EXPECT_EQ(f.scheduler.pending(), 0u);
}

TEST(DownloadsService, refreshesEveryMomentOnlyWhileOpenAndDownloading)
{
    Fixture f;
    auto& service = f.make();
    service.start();
    service.setOpen(true);
    InPlaceEditor part(f.downloads / "movie.mkv.crdownload");
    part.write("12345");
    ASSERT_TRUE(f.settled([&] { return !service.snapshot().active.empty(); }));
    EXPECT_TRUE(service.isRefreshing());
    // Writes into the file are no entry changes: only the timer sees it grow.
    part.write(std::string(995, 'x'));
    f.scheduler.advance(DownloadsService::refreshInterval);
    // The 5 bytes written first and the 995 added make 1000.
    ASSERT_TRUE(f.settled([&] { return service.snapshot().active.front().bytes == 1000; }));
    EXPECT_EQ(service.snapshot().active.front().name, "movie.mkv");

    // The download is still unfinished, so closing alone must stop the timer; opening again brings
    // it back.
    service.setOpen(false);
    EXPECT_FALSE(service.isRefreshing());
    EXPECT_EQ(f.scheduler.pending(), 0u);
    service.setOpen(true);
    ASSERT_TRUE(f.settled([&] { return service.isRefreshing(); }));

    // Done: the first snapshot without a download stops the timer.
    fs::rename(f.downloads / "movie.mkv.crdownload", f.downloads / "movie.mkv");
    ASSERT_TRUE(f.settled([&] { return service.snapshot().active.empty(); }));
    EXPECT_FALSE(service.isRefreshing());
}

TEST(DownloadsService, aLongDownloadEndsWithOneNotice)
{
    Fixture f;
    auto& service = f.make();
    service.start();
    // Once a scan is in, downloads that start are timed.
    writeFile(f.downloads / "seed.txt", "x");
    ASSERT_TRUE(f.settled([&] { return service.snapshot().ready.has_value(); }));
    writeFile(f.downloads / "clip.mov.part", "x");
    ASSERT_TRUE(f.settled([&] { return !service.snapshot().active.empty(); }));
    const Date seen = wallNow();

    // Forty seconds on, the download is renamed to its name, written last at 30 s.
    f.offset = 40;
    // Set before the rename, which keeps the modification time, so the finished file carries seen
    // + 30 when it is first scanned.
    setModified(f.downloads / "clip.mov.part", seen + 30);
    fs::rename(f.downloads / "clip.mov.part", f.downloads / "clip.mov");
    ASSERT_TRUE(f.settled([&] { return !f.notices.empty(); }));
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_EQ(f.notices[0].id, "download-done");
    // Only the two ends of the title are checked, as the number of seconds may shift by one with
    // the moment the download was first scanned.
    EXPECT_TRUE(f.notices[0].title.starts_with("Feito em ")) << f.notices[0].title;
    EXPECT_TRUE(f.notices[0].title.ends_with(" s")) << f.notices[0].title;

    // Later scans of the same file say nothing more.
    for (int i = 0; i < 3; ++i) service.refresh();
    writeFile(f.downloads / "other.txt", "x");
    // Five seconds newer than clip.mov at seen + 30, so other.txt becomes the ready file. Waiting
    // for that proves a later scan was applied before the notices are counted again.
    setModified(f.downloads / "other.txt", seen + 35);
    ASSERT_TRUE(f.settled([&] { return service.snapshot().ready && service.snapshot().ready->name() == "other.txt"; }));
    EXPECT_EQ(f.notices.size(), 1u);
}

TEST(DownloadsService, aHugeFolder)
{
    Fixture f;
    // Written before the service starts, so the first listing already has 20000 finished files and
    // one partial download to go through.
    for (int i = 0; i < 20000; ++i) writeFile(f.downloads / ("file-" + std::to_string(i) + ".bin"), "");
    writeFile(f.downloads / "big.iso.part", "x");
    auto& service = f.make();
    service.start();
    // A burst of changes while it lists.
    for (int i = 0; i < 50; ++i) service.refresh();
    ASSERT_TRUE(f.settled([&] { return !service.snapshot().active.empty(); }));
    EXPECT_EQ(service.snapshot().active.front().name, "big.iso");
    // Which of the finished files is ready is left open; an empty file is enough to count as one.
    EXPECT_TRUE(service.snapshot().ready.has_value());
}
