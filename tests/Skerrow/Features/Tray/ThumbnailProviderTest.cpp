// The recent screenshots' pictures over real files in a temporary home: read at a bounded size and upright, cut
// to their frames, served off the main thread, and clear where a file does not decode.
#include "Skerrow/Features/Tray/ThumbnailProvider.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <QQuickTextureFactory>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace skerrow;
namespace fs = std::filesystem;

namespace {

class ThumbnailProviderTest : public testing::Test {
protected:
    QString picture(const std::string& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const fs::path path = home.path() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), format));
        return QString::fromStdString(path.string());
    }
    QString file(const std::string& name, std::string_view bytes)
    {
        const fs::path path = home.path() / name;
        test::writeFile(path, bytes);
        return QString::fromStdString(path.string());
    }
    /// What the views get for `source` in a frame asked at `size`.
    QImage served(const QString& source, QSize size)
    {
        const QString id = source.section(QLatin1Char('/'), 3);
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
        bool finished = false;
        QObject::connect(response.get(), &QQuickImageResponse::finished, [&] { finished = true; });
        EXPECT_TRUE(test::waitUntil([&] { return finished; })) << source.toStdString();
        EXPECT_TRUE(response->errorString().isEmpty());
        std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
        return factory ? factory->image() : QImage();
    }

    test::TempHome home;
    ThumbnailProvider provider;
};

}  // namespace

TEST_F(ThumbnailProviderTest, picturesAreReadAtMost160PixelsAndUpright)
{
    struct Case {
        QString path;
        QSize expected;
    };
    const Case cases[] = {
        {picture("wide.png", {1600, 800}, "PNG"), {160, 80}},
        {picture("tall.jpg", {300, 900}, "JPEG"), {53, 160}},
        // Never enlarged.
        {picture("small.png", {50, 30}, "PNG"), {50, 30}},
        // 40 by 20 pixels stored, tagged to be turned a quarter.
        {QString::fromStdString(test::fixturePath("Tray/turned.jpg")), {20, 40}},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(ThumbnailProvider::thumbnail(path).size(), expected) << path.toStdString();
    }
}

TEST_F(ThumbnailProviderTest, whatDoesNotDecodeGivesNoPicture)
{
    for (const QString& path :
         {file("broken.png", "\x89PNG\r\n\x1a\nnot a picture"), file("empty.jpg", ""), file("notes.png", "plain words"),
          QString::fromStdString((home.path() / "gone.png").string())}) {
        EXPECT_TRUE(ThumbnailProvider::thumbnail(path).isNull()) << path.toStdString();
    }
}

TEST_F(ThumbnailProviderTest, theViewsGetThePictureCutToTheirFrameWithRoundCorners)
{
    const QString wide = picture("Screenshot from 2025-01-01 10-00-00.png", {1920, 1080}, "PNG");
    const QImage image = served(ThumbnailProvider::source(wide, 40), {128, 80});
    ASSERT_EQ(image.size(), QSize(128, 80));
    EXPECT_EQ(qAlpha(image.pixel(64, 40)), 255) << "filled to the middle";
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "a corner of 6 points is cut";
    EXPECT_EQ(qAlpha(image.pixel(127, 79)), 0);

    // A name a URL would misread reaches the file all the same.
    const QString odd = picture("a #1 100%? é.png", {200, 100}, "PNG");
    EXPECT_EQ(qAlpha(served(ThumbnailProvider::source(odd, 28), {88, 56}).pixel(44, 28)), 255);

    // A file that does not decode is a clear picture, not an error the views would warn of.
    const QImage broken = served(ThumbnailProvider::source(file("broken.png", "xx"), 40), {128, 80});
    ASSERT_EQ(broken.size(), QSize(128, 80));
    EXPECT_EQ(qAlpha(broken.pixel(64, 40)), 0);
    EXPECT_FALSE(served(ThumbnailProvider::source(file("other.png", "xx"), 40), {}).isNull());
}
