/*
 * Checks how BackgroundService turns two stored preferences, the style and the picture's path,
 * into a kind, an image and a dim. A refresh reads the preferences at once, but a picture is
 * decoded in the background, so tests wait on the loadFinished signal before looking at the
 * result. Until a picture has been read, and whenever it cannot be, the kind is black. The
 * preferences live in memory and the pictures are written to a temporary home for each test.
 */
#include "Skerrow/Island/BackgroundService.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;

namespace {

// The dim expected when the brightest pixel is white, and also after a file that could not be
// read. It is given to four decimals, so it is compared within 1e-4.
constexpr double whiteDim = 0.8357;

// The order of the fields matters: the service refers to the preferences and the spy to the
// service, so each is declared after what it uses and destroyed before it.
class BackgroundServiceTest : public testing::Test {
protected:
    /// A picture of one colour, with one pixel of `spot` at its centre when given, saved under that name.
    std::string picture(const char* name, QSize size, QColor fill, std::optional<QColor> spot = std::nullopt)
    {
        // RGB32 has no alpha, so `fill` is the colour stored. The name's suffix picks the file
        // format: PNG keeps the single `spot` pixel exact, while JPEG could blur it.
        QImage image(size, QImage::Format_RGB32);
        image.fill(fill);
        if (spot) image.setPixelColor(size.width() / 2, size.height() / 2, *spot);
        const std::string path = (home.path() / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }

    /// The user picks `path` in the chooser, and the island model refreshes on the change.
    void choose(const std::string& path)
    {
        // The chooser here answers at once, so the preferences are already written when refresh()
        // reads them.
        BackgroundService::chooseImage(preferences, [path](auto done) { done(path); });
        service.refresh();
    }

    /// Waits for `count` loads to end.
    void loaded(int count = 1)
    {
        // A failed ASSERT leaves this helper but not the test that called it. Clearing the spy
        // makes the next wait, or a later check for no loads, count from zero.
        ASSERT_TRUE(test::waitUntil([&] { return finished.count() >= count; }));
        finished.clear();
    }

    /// Every read started has ended and been applied.
    static void settle()
    {
        // The order matters: first the pool's threads end their work, then the event loop delivers
        // the results they queued for this thread.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    test::TempHome home;
    MemoryPreferences preferences;
    BackgroundService service{preferences};
    QSignalSpy finished{&service, &BackgroundService::loadFinished};
};

}  // namespace

TEST_F(BackgroundServiceTest, nothingStoredOrNoPictureIsBlack)
{
    // With nothing stored, the dim is 0.35, the same value the dark pictures below give.
    service.refresh();
    EXPECT_EQ(service.kind(), IslandBackground::black) << "no glass styles here";
    EXPECT_TRUE(service.image().isNull());
    EXPECT_DOUBLE_EQ(service.dim(), 0.35);

    preferences.set(IslandBackgrounds::storageKey, "image");
    service.refresh();
    EXPECT_EQ(service.kind(), IslandBackground::black) << "the style without its picture";
}

TEST_F(BackgroundServiceTest, aChosenPictureIsStoredBeforeTheStyleAndShownOnceRead)
{
    const std::string path = picture("white.png", {64, 64}, Qt::white);
    std::vector<std::string> order;
    // Records the keys in the order they are announced. The path has to come first, so that
    // whoever reacts to the style finds the picture already stored.
    preferences.observe(
        [&](const std::vector<std::string>& keys) { order.insert(order.end(), keys.begin(), keys.end()); });
    choose(path);
    EXPECT_EQ(order, (std::vector<std::string>{"islandBackgroundImage", "islandBackground"}));
    EXPECT_EQ(service.kind(), IslandBackground::black) << "black until the picture is read";
    loaded();
    EXPECT_EQ(service.kind(), IslandBackground::image);
    EXPECT_EQ(service.image().size(), QSize(64, 64));
    EXPECT_NEAR(service.dim(), whiteDim, 1e-4);

    // Read once: a refresh with the same picture reads nothing.
    service.refresh();
    EXPECT_FALSE(service.image().isNull());
    // Gives a read that was wrongly started the time to end, so a count of 0 really means that
    // none was.
    settle();
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(BackgroundServiceTest, theDimFollowsThePicturesBrightestPixel)
{
    // In spot.png one white pixel among 64 × 48 = 3072 nearly black ones is enough for the full
    // white dim. An average over the picture would hardly move from the dark value.
    struct Case {
        const char* name;
        QColor fill;
        std::optional<QColor> spot;
        double dim;
    } const cases[] = {
        {"dark.png", QColor(40, 40, 40), std::nullopt, 0.35},
        {"spot.png", QColor(10, 10, 10), QColor(Qt::white), whiteDim},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row saves under its own name, so the stored path changes and the refresh has a new
        // picture to read.
        choose(picture(c.name, {64, 48}, c.fill, c.spot));
        loaded();
        EXPECT_NEAR(service.dim(), c.dim, 1e-4);
    }
}

TEST_F(BackgroundServiceTest, aLargePictureIsReadAtMostSixteenHundredPixelsLong)
{
    // The longer side sets the scale: 1600 ÷ 4000 = 0.4, so 4000 × 1000 becomes 1600 × 400.
    choose(picture("wide.jpg", {4000, 1000}, QColor(30, 60, 90)));
    loaded();
    EXPECT_EQ(service.image().size(), QSize(1600, 400));
    // read() is called directly, with no service or signal involved. Here the height is the longer
    // side: 1600 ÷ 3200 = 0.5 gives 250 × 1600.
    const auto tall = BackgroundService::read(QString::fromStdString(picture("tall.png", {500, 3200}, Qt::gray)));
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->image.size(), QSize(250, 1600));
}

TEST_F(BackgroundServiceTest, onlyTheLastOfTwoQuickChoicesIsApplied)
{
    // The first picture is far larger, so its read may well end after the second one's. Its white
    // would also raise the dim, which shows if any part of it were applied.
    const std::string first = picture("first.png", {1200, 900}, Qt::white);
    const std::string second = picture("second.png", {32, 32}, QColor(20, 20, 20));
    choose(first);
    choose(second);
    // Both reads report their end, the superseded one included, so waiting for two leaves nothing
    // that could still change the result.
    loaded(2);
    EXPECT_EQ(service.image().size(), QSize(32, 32));
    EXPECT_DOUBLE_EQ(service.dim(), 0.35);
}

TEST_F(BackgroundServiceTest, anotherStyleDropsThePictureAndImageBringsItBack)
{
    choose(picture("white.png", {64, 64}, Qt::white));
    loaded();
    // The style alone changes; the picture's path stays stored, which is what lets "image" bring
    // it back below with a new read.
    preferences.set(IslandBackgrounds::storageKey, "black");
    service.refresh();
    EXPECT_TRUE(service.image().isNull());
    EXPECT_EQ(service.kind(), IslandBackground::black);
    EXPECT_NEAR(service.dim(), whiteDim, 1e-4) << "kept while no picture shows";

    preferences.set(IslandBackgrounds::storageKey, "image");
    service.refresh();
    loaded();
    EXPECT_EQ(service.kind(), IslandBackground::image);
}

TEST_F(BackgroundServiceTest, aPictureWhoseFileWentIsDroppedAndTriedOnceMore)
{
    const std::string path = picture("white.png", {64, 64}, Qt::white);
    choose(path);
    loaded();
    const std::string aside = path + ".aside";
    // The path stored in the preferences stays the same while the file is gone. The refresh
    // notices this itself and drops the picture at once, with no load to wait for.
    std::filesystem::rename(path, aside);
    service.refresh();
    EXPECT_TRUE(service.image().isNull());
    EXPECT_EQ(service.kind(), IslandBackground::black);

    // Back by the next open: the stored picture is read again.
    std::filesystem::rename(aside, path);
    service.refresh();
    loaded();
    EXPECT_EQ(service.kind(), IslandBackground::image);
}

TEST_F(BackgroundServiceTest, aFileThatIsNoPictureLeavesBlackAndTheBrightestDim)
{
    const std::string path = (home.path() / "notes.png").string();
    // The suffix says PNG but the content is text, so it is the decoding that fails. The load
    // still reports its end, which is what loaded() waits for.
    test::writeFile(path, "not a picture");
    choose(path);
    loaded();
    EXPECT_TRUE(service.image().isNull());
    EXPECT_EQ(service.kind(), IslandBackground::black);
    EXPECT_NEAR(service.dim(), whiteDim, 1e-4);
    service.refresh();
    settle();
    EXPECT_EQ(finished.count(), 0) << "tried again only when the choice changes";
}

TEST_F(BackgroundServiceTest, aCancelledChoiceChangesNothing)
{
    // An empty answer from the chooser must write neither the path nor the style, so no key exists
    // afterwards.
    BackgroundService::chooseImage(preferences, [](auto done) { done(std::nullopt); });
    EXPECT_TRUE(preferences.keys().empty());
}
