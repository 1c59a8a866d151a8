/*
 * Checks how a listing of the downloads folder becomes a snapshot of running downloads and the
 * newest finished file. Most tests build entries by hand with ages relative to a fixed time, which
 * makes the age limits exact; the last one scans a real folder on disk. Names decide first whether
 * an entry is temporary, then change times decide whether it still runs or has just arrived.
 * Property lists inside download bundles add sizes and fresher change times.
 */
#include "SkerrowKit/Features/Downloads/DownloadScan.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

const Date now{1'800'000'000};

// Ages are in seconds before now. Without a creation age the file counts as created when it last
// changed, like a file that has just appeared.
DownloadScan::Entry file(std::string name, TimeInterval changedAgo,
                         std::optional<TimeInterval> createdAgo = std::nullopt, std::int64_t bytes = 100)
{
    DownloadScan::Entry entry;
    // The path must be built before the name is moved out on the next line.
    entry.path = "/d/" + name;
    entry.name = std::move(name);
    entry.bytes = bytes;
    entry.modified = now - changedAgo;
    entry.created = now - createdAgo.value_or(changedAgo);
    return entry;
}

DownloadScan::Entry folder(std::string name, TimeInterval changedAgo)
{
    DownloadScan::Entry entry = file(std::move(name), changedAgo);
    entry.isDirectory = true;
    return entry;
}

std::vector<std::uint8_t> fixtureBytes(std::string_view name)
{
    const std::string bytes = readFixture(std::string("Downloads/") + std::string(name));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::string> activeNames(const DownloadSnapshot& snapshot)
{
    std::vector<std::string> names;
    for (const auto& download : snapshot.active) names.push_back(download.name);
    return names;
}

// Sets both times in whole seconds, and on a symbolic link itself rather than on its target. A
// failed assertion here leaves only this helper, not the calling test.
void setTimes(const fs::path& path, Date modified)
{
    const timespec stamp{static_cast<time_t>(modified.secondsSince1970), 0};
    const timespec times[2] = {stamp, stamp};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace

TEST(DownloadScan, namesOfTemporaryEntries)
{
    struct Case {
        std::string name;
        bool temporary;
        std::string finalName;
    };
    // Only the last extension decides, in any letter case, so "archive.part.zip" is not temporary,
    // and a leading dot starts a hidden name, not an extension. The final name drops the last
    // extension whatever it is, which is why callers need both answers.
    const Case cases[] = {
        {"movie.mkv.crdownload", true, "movie.mkv"},
        {"DATA.PART", true, "DATA"},
        {"archive.part.zip", false, "archive.part"},
        {"song.mp3.download", true, "song.mp3"},
        {"x.partial", true, "x"},
        {".part", false, ".part"},
        {"README", false, "README"},
        {"file.", false, "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DownloadScan::isTemporary(c.name), c.temporary);
        EXPECT_EQ(DownloadScan::finalName(c.name), c.finalName);
    }
    EXPECT_EQ(DownloadScan::displayName("report.pdf.crdownload"), "report.pdf");
    // A browser's numbered placeholder says nothing to the user, so a general label replaces it;
    // without the number it is treated as an ordinary name.
    EXPECT_EQ(DownloadScan::displayName("Unconfirmed 123456.crdownload"), "Baixando…");
    EXPECT_EQ(DownloadScan::displayName("Unconfirmed.crdownload"), "Unconfirmed");
}

TEST(DownloadScan, bundleProgressFromEitherEncoding)
{
    using P = DownloadScan::BundleProgress;
    // Each pair is the bytes received and the total. Unusable values still give a result, with 0
    // bytes and no total, while data without the expected structure gives none.
    const std::pair<std::string_view, std::optional<P>> cases[] = {
        {"bundle-quarter.bplist", P{3'000'000, 12'000'000}},
        {"bundle-no-total.plist", P{512, std::nullopt}},
        {"bundle-real-numbers.plist", P{250, 1000}},
        {"bundle-wrong-types.plist", P{0, std::nullopt}},
        {"bundle-array.plist", std::nullopt},
        {"bundle-garbage.plist", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DownloadScan::safariProgress(fixtureBytes(name)), expected);
    }
    EXPECT_EQ(DownloadScan::safariProgress({}), std::nullopt);
}

TEST(DownloadScan, runningDownloads)
{
    // The folder itself last changed 300 seconds ago, too long to count as running; the property
    // list written 10 seconds ago is what keeps it in.
    auto bundle = folder("song.mp3.download", 300);
    bundle.infoModified = now - 10;
    bundle.info = fixtureBytes("bundle-quarter.bplist");
    auto chromeFolder = folder("clip.mov.crdownload", 300);
    chromeFolder.infoModified = now - 20;
    chromeFolder.info = fixtureBytes("bundle-quarter.bplist");
    // The same age with no property list, so this one is left out.
    auto stalledBundle = folder("old.zip.download", 300);
    // A change 100 seconds ago still counts as running and one 130 seconds ago does not. Hidden
    // names are skipped. A change time in the future, as after a clock adjustment, counts as
    // running and sorts first.
    const auto snapshot = DownloadScan::snapshot(
        {file("movie.mkv.crdownload", 100, std::nullopt, 4096), file("gone.iso.part", 130), bundle, chromeFolder,
         stalledBundle, file("Unconfirmed 42.crdownload", 5), file(".hidden.part", 1), file("future.part", -50)},
        now);
    // Newest change first; the bundle's property list moves its change forward.
    EXPECT_EQ(activeNames(snapshot),
              (std::vector<std::string>{"future", "Baixando…", "song.mp3", "clip.mov", "movie.mkv"}));
    const auto& song = snapshot.active[2];
    EXPECT_EQ(song.bytes, 3'000'000);
    EXPECT_EQ(song.expected, 12'000'000);
    EXPECT_EQ(song.percent(), 25);
    EXPECT_EQ(song.fraction(), 0.25);
    // Only ".download" bundles have their property list read for sizes.
    EXPECT_EQ(snapshot.active[3].expected, std::nullopt);
    // Its property list still supplies the change time, even though its sizes are ignored.
    EXPECT_EQ(snapshot.active[3].modified, now - 20);
    const auto& movie = snapshot.active[4];
    EXPECT_EQ(movie.bytes, 4096);
    EXPECT_EQ(movie.expected, std::nullopt);
    EXPECT_EQ(movie.fraction(), std::nullopt);
    EXPECT_EQ(snapshot.ready, std::nullopt);
}

TEST(DownloadScan, equalChangesKeepTheListingOrder)
{
    // Sorting must be stable: b and a changed at the same moment and stay as listed, so rows do
    // not swap places between scans.
    const auto snapshot = DownloadScan::snapshot({file("b.part", 10), file("a.part", 10), file("c.part", 5)}, now);
    EXPECT_EQ(activeNames(snapshot), (std::vector<std::string>{"c", "b", "a"}));
}

TEST(DownloadScan, theNewestArrival)
{
    struct Case {
        std::string what;
        std::vector<DownloadScan::Entry> entries;
        std::optional<std::string> ready;
        // Names of downloads seen running before; a file with one of these names is accepted as an
        // arrival despite its old creation time.
        std::set<std::string> finishing = {};
    };
    // Arrival goes by the later of creation and modification, but a file created too long ago is
    // normally refused: 500 seconds passes, 700 does not. The last two rows use the same file of
    // 1200 seconds, and only the set of finishing names makes the difference.
    const Case cases[] = {
        {"the newer of two", {file("old.pdf", 300), file("new.pdf", 30)}, "/d/new.pdf"},
        {"an old file touched again is no arrival", {file("touched.pdf", 10, 700)}, std::nullopt},
        {"a finished folder never", {folder("photos", 5)}, std::nullopt},
        {"equal arrivals: the first listed", {file("one.pdf", 30), file("two.pdf", 30)}, "/d/one.pdf"},
        {"the modification counts when later", {file("edited.pdf", 10, 500), file("fresh.pdf", 20)}, "/d/edited.pdf"},
        // A browser keeps the final name with an empty file while it writes beside it.
        {"a reserved name waits", {file("movie.mkv", 5, 5, 0), file("movie.mkv.part", 1)}, std::nullopt},
        // A download of twenty minutes, renamed just now: its file was made when it started.
        {"a finished download that took long", {file("big.iso", 2, 1200)}, "/d/big.iso", {"big.iso"}},
        {"the same age, not a download seen", {file("big.iso", 2, 1200)}, std::nullopt, {"other.iso"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto snapshot = DownloadScan::snapshot(c.entries, now, c.finishing);
        // Stops before the path is read from a snapshot that has no ready file.
        ASSERT_EQ(snapshot.ready.has_value(), c.ready.has_value());
        if (c.ready) {
            EXPECT_EQ(snapshot.ready->path, *c.ready);
        }
    }
    const auto edited = DownloadScan::snapshot({file("edited.pdf", 10, 500)}, now).ready;
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->modified, now - 10);
    EXPECT_EQ(edited->name(), "edited.pdf");
    EXPECT_TRUE(edited->justArrived(now));
    // By then the arrival is 60 seconds old, which no longer counts as recent.
    EXPECT_FALSE(edited->justArrived(now + 50));
}

TEST(DownloadScan, percentAndFraction)
{
    // Percentages are cut down, so 999 of 1000 stays at 99 and 100 appears only when all is there.
    // Values outside the range are clamped. 29 of 100 guards against floating point: 0.29 * 100
    // falls just under 29 and would be cut to 28. No total, or a total of 0, gives neither figure.
    const std::tuple<std::int64_t, std::optional<std::int64_t>, std::optional<int>, std::optional<double>> cases[] = {
        {999, 1000, 99, 0.999},
        {1500, 1000, 100, 1.0},
        {-5, 1000, 0, 0.0},
        {29, 100, 29, 0.29},
        {10, 0, std::nullopt, std::nullopt},
        {10, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& [bytes, expected, percent, fraction] : cases) {
        SCOPED_TRACE(bytes);
        const DownloadInProgress download{"x", bytes, expected, now};
        EXPECT_EQ(download.percent(), percent);
        EXPECT_EQ(download.fraction(), fraction);
    }
}

TEST(DownloadScan, aRealFolder)
{
    TempHome home;
    const fs::path downloads = home.path() / "Downloads";
    fs::create_directories(downloads / "song.mp3.download");
    fs::create_directories(downloads / "Pictures");
    writeFile(downloads / "song.mp3.download" / "Info.plist", readFixture("Downloads/bundle-quarter.bplist"));
    writeFile(downloads / "movie.mkv.crdownload", std::string(2048, 'x'));
    writeFile(downloads / "stale.part", "x");
    writeFile(downloads / ".secret.part", "x");
    writeFile(downloads / "notes.txt", "hello");
    // The name looks like a running download, but the link must not show up in the results, so its
    // target is not taken for one.
    fs::create_symlink("/etc/passwd", downloads / "link.part");
    const Date start{static_cast<double>(::time(nullptr))};
    // Times are set after all files are written, because creating a file inside a folder renews
    // that folder's own change time.
    setTimes(downloads / "stale.part", start - 600);
    // A bundle unchanged for long still runs while its property list changes.
    setTimes(downloads / "song.mp3.download", start - 600);

    // time() cuts off the fraction, so files written in the same second may be stamped slightly
    // after start; the extra second puts them in the past.
    const auto snapshot = DownloadScan::scan(downloads.string(), start + 1);
    auto names = activeNames(snapshot);
    // Both downloads changed at nearly the same time, so their order is not fixed and is sorted
    // away before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"movie.mkv", "song.mp3"}));
    for (const auto& download : snapshot.active) {
        if (download.name == "movie.mkv") {
            EXPECT_EQ(download.bytes, 2048);
        } else {
            EXPECT_EQ(download.percent(), 25);
        }
    }
    ASSERT_TRUE(snapshot.ready);
    // The only ordinary visible file; the Pictures folder is just as new but folders are never
    // arrivals.
    EXPECT_EQ(snapshot.ready->path, (downloads / "notes.txt").string());
    EXPECT_EQ(snapshot.ready->bytes, 5);

    // Listing tells a missing folder apart from an empty one by returning nothing, while a scan
    // turns it into an empty snapshot that callers can use as it is.
    EXPECT_EQ(DownloadScan::list((home.path() / "missing").string()), std::nullopt);
    EXPECT_TRUE(DownloadScan::scan((home.path() / "missing").string(), start).isEmpty());
}
