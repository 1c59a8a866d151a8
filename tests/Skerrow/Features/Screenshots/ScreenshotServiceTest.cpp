/*
 * Runs the screenshot service against a real folder in a temporary home, with a real inotify watch
 * and thumbnail store but a hand-moved scheduler. A saved picture raises a folder event, the event
 * schedules a scan, and the scan fills `recent()` and reports the newest new capture through
 * `onArrived`. `Fixture` owns all of these parts and records the arrivals. Most tests save the
 * pictures that count as already seen, then make and refresh the service and wait for its first
 * scan before they add anything new.
 */
#include "Skerrow/Features/Screenshots/ScreenshotService.h"

#include "Skerrow/Features/Screenshots/ScreenshotThumbnail.h"
#include "Skerrow/Platform/FolderWatch.h"
#include "SkerrowKit/Support/Preferences.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <time.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

// The assertion returns only from this helper: a failed save marks the test as failed, but its
// remaining lines still run.
void savePicture(const fs::path& path, int width = 1920, int height = 1080)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
}

/// Waits until the file system's clock has moved past the file's birth, so a file made next is younger.
bool pastBirthOf(const fs::path& path)
{
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &status) != 0) return false;
    // Not every file system records a birth time, and the returned mask tells whether this one
    // did. The modification time stands in otherwise, which serves for files written once.
    const auto born = (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime;
    return waitUntil([&] {
        // The kernel stamps files from this coarse clock, which moves in ticks. The fine clock
        // could already be ahead while the next file still got the same stamp. The comparison is
        // strict: for a file born at 10 s and 4,000,000 ns, that same reading is not enough, but
        // 10 s and 8,000,000 ns is.
        timespec coarse{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &coarse);
        return coarse.tv_sec > born.tv_sec || (coarse.tv_sec == born.tv_sec && coarse.tv_nsec > born.tv_nsec);
    });
}

// The service is declared last, so it is destroyed before the scheduler, preferences and thumbnail
// store it works with. Its callbacks capture `this`, so a fixture must stay where it was built.
struct Fixture {
    Fixture() { fs::create_directories(shots); }

    ScreenshotService& make()
    {
        // The module flag and the folder are read through callbacks, so a test can change either
        // after `make()` and have the next `refresh()` see it.
        service = std::make_unique<ScreenshotService>(ScreenshotService::Context{
            .defaults = defaults,
            .scheduler = scheduler,
            // Long ago: what the first scan finds is what counts as seen.
            .now = [] { return Date{}; },
            .moduleOn = [this] { return moduleOn; },
            .folder = [this] { return folder.string(); },
            .makeWatch = [] { return std::make_unique<InotifyFolderWatch>(InotifyFolderWatch::Changes::entries); },
            .thumbnail = thumbnail});
        service->onArrived = [this](const std::string& path) { arrived.push_back(path); };
        return *service;
    }

    void switchOn() { defaults.set(Screenshots::enabledKey, true); }

    /// Lets the folder's changes settle into one scan, then waits for it.
    bool scanned(const std::function<bool()>& condition)
    {
        // Folder events arrive in real time through the event loop. Advancing the manual clock
        // before the scan is scheduled would fire nothing, so the pending entry is awaited first.
        // The scan's result is then awaited in real time too.
        if (!waitUntil([&] { return scheduler.pending() > 0; })) return false;
        scheduler.advance(ScreenshotService::settle);
        return waitUntil(condition);
    }

    TempHome home;
    fs::path shots = home.path() / "Pictures" / "Screenshots";
    fs::path folder = shots;
    MemoryPreferences defaults;
    ManualScheduler scheduler;
    bool moduleOn = true;
    std::shared_ptr<ScreenshotThumbnail> thumbnail = std::make_shared<ScreenshotThumbnail>();
    std::vector<std::string> arrived;
    std::unique_ptr<ScreenshotService> service;
};

}  // namespace

// The preference and the module must both be on: each step turns one of them and checks that
// `watched()` follows only when the two agree. The picture present from the start is listed but
// never announced.
TEST(ScreenshotService, offUntilSwitchedOnWithTheTray)
{
    Fixture f;
    savePicture(f.shots / "a.png");
    auto& service = f.make();
    service.refresh();
    EXPECT_EQ(service.watched(), std::nullopt);
    f.switchOn();
    f.moduleOn = false;
    service.refresh();
    EXPECT_EQ(service.watched(), std::nullopt);
    f.moduleOn = true;
    service.refresh();
    EXPECT_EQ(service.watched(), f.shots.string());
    ASSERT_TRUE(waitUntil([&] { return service.recent().size() == 1; }));
    // Off again: the strip empties.
    f.defaults.set(Screenshots::enabledKey, false);
    service.refresh();
    EXPECT_EQ(service.watched(), std::nullopt);
    EXPECT_TRUE(service.recent().empty());
    EXPECT_TRUE(f.arrived.empty());
}

TEST(ScreenshotService, aNewCaptureIsAnnouncedWithItsThumbnail)
{
    Fixture f;
    f.switchOn();
    savePicture(f.shots / "before.png");
    auto& service = f.make();
    service.refresh();
    // The first scan must be over before new files appear, or they could be taken for pictures
    // already seen.
    ASSERT_TRUE(waitUntil([&] { return service.recent().size() == 1; }));

    // Three within the settling time: one scan, one arrival, the newest.
    ASSERT_TRUE(pastBirthOf(f.shots / "before.png"));
    // Each picture gets a strictly later birth than the one before; with equal stamps, which one
    // is newest would be undecided.
    savePicture(f.shots / "one.png");
    ASSERT_TRUE(pastBirthOf(f.shots / "one.png"));
    savePicture(f.shots / "two.png");
    ASSERT_TRUE(pastBirthOf(f.shots / "two.png"));
    savePicture(f.shots / "three.png", 800, 1600);
    ASSERT_TRUE(f.scanned([&] { return !f.arrived.empty(); }));
    EXPECT_EQ(f.arrived, std::vector<std::string>{(f.shots / "three.png").string()});
    EXPECT_EQ(service.recent().front(), (f.shots / "three.png").string());
    EXPECT_EQ(service.recent().size(), 4u);
    const QString source = f.thumbnail->sourceFor((f.shots / "three.png").string());
    ASSERT_FALSE(source.isEmpty());
    // The last part of the source, after the final slash, is the id the store answers to. The 800
    // by 1600 picture comes back as 40 by 80, a twentieth of each side.
    const QImage kept = f.thumbnail->image(source.section(QLatin1Char('/'), -1));
    EXPECT_EQ(kept.size(), QSize(40, 80));
    EXPECT_TRUE(f.thumbnail->sourceFor((f.shots / "two.png").string()).isEmpty());

    // A removal rescans without announcing anything again.
    fs::remove(f.shots / "before.png");
    ASSERT_TRUE(f.scanned([&] { return service.recent().size() == 3; }));
    ASSERT_TRUE(pastBirthOf(f.shots / "three.png"));
    savePicture(f.shots / "four.png");
    // Had the removal announced something, the count would not stand at two with `four.png` last.
    ASSERT_TRUE(f.scanned([&] { return f.arrived.size() == 2; }));
    EXPECT_EQ(f.arrived.back(), (f.shots / "four.png").string());
    // Only the newest thumbnail is kept.
    EXPECT_TRUE(f.thumbnail->sourceFor((f.shots / "three.png").string()).isEmpty());
}

TEST(ScreenshotService, aCaptureThatDoesNotDecodeIsAnnouncedWithoutAThumbnail)
{
    Fixture f;
    f.switchOn();
    savePicture(f.shots / "before.png");
    auto& service = f.make();
    service.refresh();
    ASSERT_TRUE(waitUntil([&] { return service.recent().size() == 1; }));
    ASSERT_TRUE(pastBirthOf(f.shots / "before.png"));
    // The scan goes by the file's name and type, so text under a picture's extension still
    // arrives; only its thumbnail is missing.
    writeFile(f.shots / "broken.png", "not a picture at all");
    ASSERT_TRUE(f.scanned([&] { return !f.arrived.empty(); }));
    EXPECT_TRUE(f.thumbnail->sourceFor((f.shots / "broken.png").string()).isEmpty());
}

TEST(ScreenshotService, aScanOfAFolderLeftBehindChangesNothing)
{
    Fixture f;
    f.switchOn();
    savePicture(f.shots / "old.png");
    const fs::path other = f.home.path() / "Shots";
    fs::create_directories(other);
    savePicture(other / "Screenshot from 2025-01-01 10-00-00.png");
    auto& service = f.make();
    QSignalSpy changes(&service, &ScreenshotService::recentChanged);
    service.refresh();
    // The first folder's scan is on its way when the watch moves.
    f.folder = other;
    // Nothing waits between the two refreshes, so the first folder's result comes back when the
    // service already watches the other one.
    service.refresh();
    ASSERT_TRUE(waitUntil([&] { return !service.recent().empty(); }));
    EXPECT_EQ(service.recent(), std::vector<std::string>{(other / "Screenshot from 2025-01-01 10-00-00.png").string()});
    // A single change shows that the late result was dropped: applying it as well would have
    // signalled for `old.png`.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(f.arrived.empty());
}

TEST(ScreenshotService, aRemovedFolderIsWatchedAgainAtTheNextRefresh)
{
    Fixture f;
    f.switchOn();
    auto& service = f.make();
    service.refresh();
    ASSERT_TRUE(service.watched());
    fs::remove_all(f.shots);
    // The loss of the folder is learned from the watch, through the event loop, so it cannot be
    // checked straight after the removal.
    ASSERT_TRUE(waitUntil([&] { return !service.watched(); }));
    fs::create_directories(f.shots);
    service.refresh();
    EXPECT_EQ(service.watched(), f.shots.string());
}

TEST(ScreenshotService, whatTheFolderListsAsCaptures)
{
    TempHome home;
    const fs::path pictures = home.path() / "Pictures";
    fs::create_directories(pictures / "sub.png");
    for (const char* name :
         {"Screenshot from 2025-01-01 10-00-00.PNG", "holiday.jpg", "Screenshot.gif", ".Screenshot.png"}) {
        writeFile(pictures / name, "x");
    }
    fs::create_symlink(pictures / "holiday.jpg", pictures / "Screenshot link.png");
    auto files = ScreenshotService::files(pictures.string());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    // Six entries, two listed: the directory, the GIF, the hidden file and the link are left out,
    // while the upper-case extension passes. The sort fixes the order for the checks, with "S"
    // before "h" by byte value.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, (pictures / "Screenshot from 2025-01-01 10-00-00.PNG").string());
    EXPECT_TRUE(files[0].isCapture);
    EXPECT_GT(files[0].created, Date{});
    EXPECT_FALSE(files[1].isCapture);

    // The desktop's own folder, when it has one, and every picture in it counts.
    EXPECT_EQ(ScreenshotService::desktopFolder(pictures.string(), home.path().string()), pictures.string());
    fs::create_directories(pictures / "Capturas de tela");
    EXPECT_EQ(ScreenshotService::desktopFolder(pictures.string(), home.path().string()),
              (pictures / "Capturas de tela").string());
    writeFile(pictures / "Capturas de tela" / "holiday.jpg", "x");
    // The same name was no capture in the general pictures folder; here the folder itself makes it
    // one.
    EXPECT_TRUE(ScreenshotService::files((pictures / "Capturas de tela").string()).front().isCapture);
    EXPECT_EQ(ScreenshotService::desktopFolder("", home.path().string()), (home.path() / "Desktop").string());
}
