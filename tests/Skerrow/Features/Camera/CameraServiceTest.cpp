/*
 * Drives a CameraService with a fake camera, a hand-moved scheduler, a fixed clock and a real
 * temporary folder. The mirror's place, its open state and update() decide whether the camera
 * runs. A capture() or a shutter tap then queues a callback in the fake, and nothing is saved
 * until the test calls deliver() or unplug(). Holding the answer back this way lets the tests look
 * at the time between asking for a photo and getting it. Results are read from the callback,
 * onPhoto, the shutter counter and the files on disk.
 */
#include "Skerrow/Features/Camera/CameraService.h"

#include "Skerrow/Platform/CameraSource.h"
#include "Skerrow/Platform/FileBookmarks.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

/// A camera whose stills the test hands over: red on the left half, blue on the right.
class FakeCameraSource : public CameraSource {
public:
    void start() override { ++starts; }
    void stop() override { ++stops; }
    bool hasCamera() const override { return present; }
    void capture(std::function<void(std::optional<QImage>)> done) override { pending.push_back(std::move(done)); }
    void attachPreview(QObject*) override {}

    void deliver(std::optional<QImage> image = still())
    {
        // The list is emptied before the callbacks run, so one that asks for another photo queues
        // it for the next delivery and does not change the vector being walked.
        auto waiting = std::exchange(pending, {});
        for (auto& done : waiting) done(image);
    }
    // The camera is marked absent first, so callbacks that ask already see none. Waiting photos
    // end with nothing before the change is announced.
    void unplug()
    {
        present = false;
        deliver(std::nullopt);
        if (onCameraChanged) onCameraChanged();
    }
    static QImage still()
    {
        // The colours meet at x = 32, so mirroring swaps them and one pixel on either side tells
        // which way round a photo is.
        QImage image(64, 32, QImage::Format_RGB32);
        for (int x = 0; x < 64; ++x) {
            for (int y = 0; y < 32; ++y) image.setPixelColor(x, y, x < 32 ? QColor(Qt::red) : QColor(Qt::blue));
        }
        return image;
    }

    bool present = true;
    int starts = 0;
    int stops = 0;
    std::vector<std::function<void(std::optional<QImage>)>> pending;
};

class CameraServiceTest : public ::testing::Test {
protected:
    // The default member initialisers have run by now, so `service` already exists and only its
    // callbacks are left to set.
    CameraServiceTest()
    {
        service->onPhoto = [this](const std::string& path) { photos.push_back(path); };
        // Stores the state at the moment of the call, which shows whether the notice came before
        // or after the change.
        service->onMirrorRunning = [this] { runningCalls.push_back(service->isRunning()); };
    }
    std::unique_ptr<CameraService> make()
    {
        // The clock never moves, so all photos of a test fall in the same second. The time is
        // 13:05:03 UTC, and the São Paulo calendar turns it into the 10:05:03 seen in the file
        // names.
        return std::make_unique<CameraService>(CameraService::Context{
            .defaults = defaults,
            .scheduler = scheduler,
            .source = source,
            .pictures = pictures.string(),
            .now = [] { return Date{1741352703}; },  // 2025-03-07 10:05:03 in São Paulo
            .calendar = [] { return *Calendar::inTimeZone("America/Sao_Paulo"); },
            .playShutter = [this] { ++shutterSounds; },
        });
    }
    // The camera runs only when all three agree: the mirror's tab, the mirror being open, and that
    // same tab being the one shown.
    void openOnShortcuts()
    {
        service->setMirrorPlace(IslandTab::shortcuts);
        service->setMirrorOpen(true);
        service->update(true, IslandTab::shortcuts);
    }
    std::optional<std::string> takePhoto()
    {
        // The starting text separates a callback that never ran from one that reported nothing
        // saved.
        std::optional<std::string> result = std::string("<pending>");
        service->capture([&](std::optional<std::string> saved) { result = std::move(saved); });
        source.deliver();
        return result;
    }
    static std::set<std::string> names(const fs::path& folder)
    {
        std::set<std::string> found;
        // A folder that was never created counts as empty, because directory_iterator would throw
        // on it.
        if (!fs::exists(folder)) return found;
        for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
        return found;
    }

    test::TempHome home;
    // Only named here, not created, so a test can tell whether the service made it.
    fs::path pictures = home.path() / "Imagens";
    MemoryPreferences defaults;
    test::ManualScheduler scheduler;
    FakeCameraSource source;
    int shutterSounds = 0;
    std::vector<std::string> photos;
    std::vector<bool> runningCalls;
    // Must stay last: make() hands over the members above, which have to be built before it and
    // destroyed after it.
    std::unique_ptr<CameraService> service = make();
};

}  // namespace

TEST_F(CameraServiceTest, theCameraRunsOnlyWhileTheMirrorIsOnTheTabShown)
{
    service->setMirrorPlace(IslandTab::shortcuts);
    service->setMirrorOpen(true);
    service->update(true, IslandTab::home);
    EXPECT_FALSE(service->isRunning());
    service->update(true, IslandTab::shortcuts);
    // Repeating the same update must not start the camera again, nor stop it twice below.
    service->update(true, IslandTab::shortcuts);
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(source.starts, 1);
    service->update(false, IslandTab::shortcuts);
    service->update(false, IslandTab::shortcuts);
    EXPECT_EQ(source.stops, 1);
    // Heard before the start and after the stop.
    EXPECT_EQ(runningCalls, (std::vector<bool>{true, false}));
}

TEST_F(CameraServiceTest, withoutACameraOrWhileOffNothingIsSaved)
{
    EXPECT_EQ(takePhoto(), std::nullopt) << "camera off";
    source.present = false;
    openOnShortcuts();
    // Running follows the mirror and not the device, so it is true even with no camera present.
    EXPECT_TRUE(service->isRunning());
    EXPECT_EQ(takePhoto(), std::nullopt);
    EXPECT_TRUE(photos.empty());
    // A photo that fails for want of a picture leaves no empty folder behind.
    EXPECT_FALSE(fs::exists(pictures));
    // The shutter neither counts down nor sounds for a photo that cannot come.
    service->shutterTapped();
    EXPECT_EQ(service->countdown(), 0);
    scheduler.advance(5);
    EXPECT_EQ(shutterSounds, 0);
    EXPECT_TRUE(photos.empty());
}

TEST_F(CameraServiceTest, twoPhotosInTheSameSecondAreBothKept)
{
    openOnShortcuts();
    const auto first = takePhoto();
    const auto second = takePhoto();
    const fs::path folder = pictures / "Brimlet";
    EXPECT_EQ(first, (folder / "Skerrow-2025-03-07 10.05.03.jpg").string());
    EXPECT_EQ(second, (folder / "Skerrow-2025-03-07 10.05.03 2.jpg").string());
    // Exactly two names also means that saving leaves no partial or temporary file beside the
    // photos.
    EXPECT_EQ(names(folder).size(), 2u);
    EXPECT_EQ(photos, (std::vector<std::string>{*first, *second}));
}

TEST_F(CameraServiceTest, photosAreJpegsMirroredAsThePreferenceSays)
{
    openOnShortcuts();
    const auto mirrored = takePhoto();
    // The first photo was taken with no preference set, so mirrored is the default. The change
    // applies to the next photo without a new service.
    defaults.set(MirrorPhoto::mirroredKey, false);
    const auto plain = takePhoto();
    ASSERT_TRUE(mirrored && plain);
    for (const auto& [path, leftIsBlue] : {std::pair{*mirrored, true}, std::pair{*plain, false}}) {
        QImage decoded;
        ASSERT_TRUE(decoded.load(QString::fromStdString(path), "JPG")) << path;
        // x = 4 lies well away from the colour edge at 32, and the channels are compared with each
        // other because JPEG does not keep colours exact.
        const QColor left = decoded.pixelColor(4, 16);
        EXPECT_EQ(left.blue() > left.red(), leftIsBlue) << path;
    }
}

TEST_F(CameraServiceTest, photoFolders)
{
    openOnShortcuts();
    // Where this folder exists and "Brimlet" does not, photos go here instead of into a new
    // "Brimlet".
    fs::create_directories(pictures / "Skerrow");
    EXPECT_EQ(fs::path(*takePhoto()).parent_path(), pictures / "Skerrow") << "the older folder while alone";

    const fs::path chosen = home.path() / "Escolhida";
    fs::create_directories(chosen);
    defaults.set(PhotoFolder::bookmarkKey, Preferences::dataValue(*FileBookmarks::bookmark(chosen.string())));
    EXPECT_EQ(fs::path(*takePhoto()).parent_path(), chosen);
    EXPECT_FALSE(service->folderFellBack());

    // With the chosen folder gone the photo is still saved, in the default place. The bookmark is
    // dropped and the fallback flag set; the next save finds no bookmark to fail and clears the
    // flag.
    fs::remove_all(chosen);
    EXPECT_EQ(fs::path(*takePhoto()).parent_path(), pictures / "Skerrow");
    EXPECT_TRUE(service->folderFellBack());
    EXPECT_FALSE(defaults.data(PhotoFolder::bookmarkKey));
    EXPECT_EQ(service->fallbackFolderLabel(), "Imagens/Skerrow");
    takePhoto();
    EXPECT_FALSE(service->folderFellBack()) << "until the next save";
}

TEST_F(CameraServiceTest, aReadOnlyFolderSavesNothingAndSaysNothingSaved)
{
    // File permissions do not hold root back, so the save would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    openOnShortcuts();
    fs::create_directories(pictures / "Brimlet");
    chmod((pictures / "Brimlet").c_str(), 0500);
    EXPECT_EQ(takePhoto(), std::nullopt);
    EXPECT_TRUE(photos.empty());
    EXPECT_EQ(test::takeWarnings().size(), 1);
    chmod((pictures / "Brimlet").c_str(), 0700);
}

TEST_F(CameraServiceTest, aFileInTheFoldersPlaceSavesNothing)
{
    openOnShortcuts();
    fs::create_directories(pictures);
    // A plain file stands where the folder should be. It must be neither replaced nor written to,
    // and the failure shows as one warning.
    test::writeFile(pictures / "Brimlet", "not a folder");
    EXPECT_EQ(takePhoto(), std::nullopt);
    EXPECT_TRUE(photos.empty());
    EXPECT_EQ(test::readFile(pictures / "Brimlet"), "not a folder");
    EXPECT_EQ(test::takeWarnings().size(), 1);
}

TEST_F(CameraServiceTest, aCameraUnpluggedMidStreamEndsThePendingPhotoWithNothing)
{
    openOnShortcuts();
    std::optional<std::string> result = std::string("<pending>");
    service->capture([&](std::optional<std::string> saved) { result = std::move(saved); });
    // The photo was asked for while the camera was there, so its callback still has to run, with
    // nothing, rather than wait for ever.
    source.unplug();
    EXPECT_EQ(result, std::nullopt);
    EXPECT_FALSE(service->hasCamera());
    EXPECT_EQ(takePhoto(), std::nullopt);
}

TEST_F(CameraServiceTest, theCountdownCountsThreeTwoOneThenShoots)
{
    openOnShortcuts();
    EXPECT_EQ(service->countdownSeconds(), 3);
    service->shutterTapped();
    // The first value is read before time moves. Three steps of one second then give 2, 1 and 0,
    // and the sound and the capture come with the 0.
    std::vector<int> shown{service->countdown()};
    for (int i = 0; i < 3; ++i) {
        scheduler.advance(1);
        shown.push_back(service->countdown());
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(shutterSounds, 1);
    // The photo is asked for but not delivered, which is the state in which a further tap must do
    // nothing.
    ASSERT_EQ(source.pending.size(), 1u);
    service->shutterTapped();
    EXPECT_EQ(service->countdown(), 0) << "ignored while the photo is taken";
    source.deliver();
    EXPECT_EQ(photos.size(), 1u);
}

TEST_F(CameraServiceTest, aTapDuringTheCountdownOrLeavingStopsItWithoutAPhoto)
{
    openOnShortcuts();
    service->shutterTapped();
    scheduler.advance(1);
    service->shutterTapped();
    EXPECT_EQ(service->countdown(), 0);
    // One second had passed before the cancel, yet the new countdown begins at the full 3 and not
    // at the 2 that remained.
    service->shutterTapped();
    EXPECT_EQ(service->countdown(), 3) << "the next tap starts again";
    service->cancelCountdown();
    // Well past three seconds, so a timer left over from either countdown would have fired by now.
    scheduler.advance(10);
    EXPECT_EQ(shutterSounds, 0);
    EXPECT_TRUE(source.pending.empty());
}

TEST_F(CameraServiceTest, withTheCountdownOffTheTapShootsAtOnce)
{
    openOnShortcuts();
    // A negative setting behaves like 0: the tap shoots at once.
    for (const int seconds : {0, -4}) {
        service->setCountdownSeconds(seconds);
        service->shutterTapped();
        // Each photo has to finish before the next tap, which would otherwise be ignored.
        source.deliver();
    }
    EXPECT_EQ(shutterSounds, 2);
    EXPECT_EQ(photos.size(), 2u);
    service->setCountdownSeconds(5);
    service->shutterTapped();
    EXPECT_EQ(service->countdown(), 5);
}
