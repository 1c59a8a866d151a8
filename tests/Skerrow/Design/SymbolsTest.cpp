/*
 * Covers symbols from name to pixels: that names lead to drawing files, that an icon without one
 * still draws something, and that a drawn icon follows changes to its properties. The last test
 * builds icon folders of its own and checks which drawing wins for each name. The drawing tests
 * count pixels by colour instead of comparing images, so they do not depend on the exact shape of
 * a drawing.
 */
#include "Skerrow/Design/SymbolIcon.h"
#include "tests/Skerrow/Design/DesignHarness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

TEST(Symbols, everyMappedNameHasADrawingHere)
{
    // As the app does at start: the themes are read on a thread of their own, and the first name waits for them.
    Symbols::startFinding();
    // Gathers every name that fails, with its theme icon name, so that one run reports the whole
    // list.
    QStringList missing;
    for (const QString& name : Symbols::mappedNames()) {
        const QString file = Symbols::file(name);
        if (file.isEmpty() || !QFileInfo::exists(file)) missing << name + " (" + Symbols::themeIconName(name) + ")";
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    // The ":/" prefix marks a Qt resource, so this drawing comes from the program itself and not
    // from an installed theme.
    EXPECT_TRUE(Symbols::file(QStringLiteral("sparkle")).startsWith(QStringLiteral(":/")));
    EXPECT_TRUE(Symbols::file(QStringLiteral("no.such.symbol")).isEmpty());
}

TEST(Symbols, aNameWithoutADrawingShowsAPlaceholderNotAHole)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    SymbolIcon { objectName: "known"; x: 0; width: 40; height: 40; name: "star.fill"; color: "#ff0000" }
    SymbolIcon { objectName: "unknown"; x: 50; width: 40; height: 40; name: "no.such.symbol"; color: "#00ff00" }
}
)",
                              100, 40);
    ASSERT_TRUE(root);
    EXPECT_FALSE(findItem(root, "known")->property("placeholder").toBool());
    EXPECT_TRUE(findItem(root, "unknown")->property("placeholder").toBool());

    const QImage image = harness.grab();
    int red = 0, green = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The icons are told apart by place as well as colour, with the gap from 40 to 50
            // counted for neither. The thresholds leave out the faint pixels along smoothed edges.
            if (x < 40 && pixel.red() > 128 && pixel.green() < 64) ++red;
            if (x >= 50 && pixel.green() > 128 && pixel.red() < 64) ++green;
        }
    }
    // The star in its colour; the placeholder's ring in its own.
    EXPECT_GT(red, 200);
    EXPECT_GT(green, 30);
}

TEST(Symbols, aSymbolDrawnAgainShowsItsNewColourNameAndSize)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
SymbolIcon { objectName: "icon"; width: 40; height: 40; name: "star.fill"; color: "#ff0000" }
)",
                              80, 80);
    ASSERT_TRUE(root);
    // Pixels of the icon in its colour, and whether any lies beyond the first 40 points.
    const auto count = [&](auto inColour) {
        const QImage image = harness.grab();
        int inside = 0, beyond = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 80; ++x) {
                if (!inColour(image.pixelColor(x, y))) continue;
                (x < 40 && y < 40 ? inside : beyond) += 1;
            }
        }
        return std::pair(inside, beyond);
    };
    const auto red = [](QColor c) { return c.red() > 128 && c.green() < 64 && c.blue() < 64; };
    const auto blue = [](QColor c) { return c.blue() > 128 && c.red() < 64 && c.green() < 64; };
    const auto [starred, _] = count(red);
    EXPECT_GT(starred, 200);

    root->setProperty("color", QColor("#0000ff"));
    EXPECT_EQ(count(red).first, 0);
    // Exact equality is possible because only the colour differs: the same shape covers the same
    // pixels, and the two tests use matching thresholds for their channels.
    EXPECT_EQ(count(blue).first, starred) << "the same drawing in the new colour";

    root->setProperty("width", 80);
    root->setProperty("height", 80);
    const auto [within, grown] = count(blue);
    EXPECT_GT(grown, starred) << "drawn again at the new size";

    root->setProperty("name", "no.such.symbol");
    const auto [ringWithin, ringBeyond] = count(blue);
    // The whole icon is compared, inside and beyond together. Less than half of the star's pixels
    // means that the drawing was really replaced and the old one is not still showing.
    EXPECT_LT(ringWithin + ringBeyond, (within + grown) / 2) << "the placeholder's ring, not the star";
}

TEST(Symbols, theThemesDrawingsAreFoundByNameTheFirstThemeAndFolderFirst)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path() + "/icons", other = root.path() + "/more-icons";
    // Creates the folders on the way to the file. The file is closed, and so written out, when the
    // lambda returns; a failed assertion in here leaves only the lambda, not the test.
    const auto make = [](const QString& path, const QByteArray& bytes = "<svg/>") {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // "pick" exists three times: in the first theme under both base folders, and in the fallback
    // theme. The 16x16 one must win over the scalable one, as the order of the base folders counts
    // and not the size.
    make(base + "/User/16x16/actions/pick.svg");
    make(base + "/User/scalable/deep/down/nested-symbolic.svg");
    // Not an SVG, so "raster" must not turn up in the result.
    make(base + "/User/16x16/actions/raster.png");
    make(other + "/User/scalable/pick.svg");
    make(other + "/User/scalable/only-here.svg");
    make(base + "/Fallback/pick.svg");
    make(base + "/Fallback/fallback-only.svg");
    make(root.path() + "/elsewhere/outside.svg");
    // A folder whose name ends in .svg: the name alone must not make it a drawing.
    QDir().mkpath(base + "/User/folder.svg");
    ASSERT_TRUE(QFile::link(root.path() + "/elsewhere/outside.svg", base + "/User/linked.svg"));
    ASSERT_TRUE(QFile::link(root.path() + "/elsewhere", base + "/User/linked-folder"));
    // A link whose target does not exist, which must yield no entry.
    ASSERT_TRUE(QFile::link(root.path() + "/nowhere.svg", base + "/User/dangling.svg"));

    // A theme and a base folder that do not exist are passed in as well; they add nothing and must
    // not disturb the rest.
    const QHash<QString, QString> found = Symbols::drawingsIn({"User", "Fallback", "Missing"},
                                                              {base, other, root.path() + "/no-such-base"});
    const QHash<QString, QString> expected = {
        {"pick", base + "/User/16x16/actions/pick.svg"},  // the first folder of the first theme
        {"nested-symbolic", base + "/User/scalable/deep/down/nested-symbolic.svg"},
        {"only-here", other + "/User/scalable/only-here.svg"},
        {"fallback-only", base + "/Fallback/fallback-only.svg"},
        {"linked", base + "/User/linked.svg"},  // a link to a file counts; one to a folder is not followed
    };
    // Comparing the whole map also catches extras: "raster", "folder", "dangling", or "outside"
    // reached through the linked folder would each fail the test.
    EXPECT_EQ(found, expected);
}
