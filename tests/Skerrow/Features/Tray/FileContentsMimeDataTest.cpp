// What a recent screenshot hands over when dragged out, over real files in a temporary home.
#include "Skerrow/Features/Tray/FileContentsMimeData.h"

#include "tests/support/TestSupport.h"

#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
namespace fs = std::filesystem;

// The formats are compared as a list, so their order counts too: the picture before its address.
// The bytes must equal the file's, which rules out encoding the image again.
TEST(FileContentsMimeDataTest, aPictureIsHandedOverAsItsContentsAndItsAddress)
{
    test::TempHome home;
    const fs::path path = home.path() / "Screenshot from 2025-01-01 10-00-00.png";
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));

    const auto data = FileContentsMimeData::of(QString::fromStdString(path.string()));
    EXPECT_EQ(data->formats(), (QStringList{"image/png", "text/uri-list"}));
    EXPECT_EQ(data->data("image/png").toStdString(), test::readFile(path));
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(path.string()))});
    EXPECT_FALSE(data->hasFormat("text/plain"));
}

TEST(FileContentsMimeDataTest, whatCannotBeReadHandsOverNothing)
{
    test::TempHome home;
    // A folder named like a picture exists but has no contents to read, so a test of existence
    // alone would not be enough.
    fs::create_directories(home.path() / "pasta.png");
    for (const fs::path& path : {home.path() / "gone.png", home.path() / "pasta.png"}) {
        // Callers still get an object, only one without formats, so they can ask it without a null
        // check.
        EXPECT_TRUE(FileContentsMimeData::of(QString::fromStdString(path.string()))->formats().isEmpty()) << path;
    }
    EXPECT_TRUE(FileContentsMimeData::of(QString())->formats().isEmpty());
}
