/*
 * Checks an item that the window stops drawing while it is pictured, though a shader effect source
 * can still show it and the pointer can still reach what is inside it. The test samples the item's
 * own place and its picture 200 points to the right, moves the pointer over two hover areas, and
 * finally turns the picturing off to see the item drawn again.
 */
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using test::findItem;

namespace {

class PicturedItemTest : public testing::Test {
protected:
    // Magenta shows through wherever the window draws nothing, which is how the hidden item is
    // recognised.
    PicturedItemTest() { harness.window().setColor(Qt::magenta); }

    test::DesignHarness harness;
};

}  // namespace

TEST_F(PicturedItemTest, whilePicturedItShowsOnlyThroughItsPictureAndStillTakesThePointer)
{
    // A red square with a hover area, and one more sticking out of the item; its picture to the right.
    QQuickItem* root = harness.show(
        "import QtQuick\nimport Skerrow.Island\n"
        "Item { PicturedItem { id: held; objectName: \"held\"; width: 100; height: 100; pictured: true\n"
        "  Rectangle { objectName: \"square\"; anchors.fill: parent; color: \"red\"\n"
        "    MouseArea { objectName: \"inside\"; anchors.fill: parent; hoverEnabled: true } }\n"
        "  MouseArea { objectName: \"beyond\"; x: 100; y: 120; width: 40; height: 40; hoverEnabled: true } }\n"
        "ShaderEffectSource { x: 200; width: 100; height: 100; sourceItem: held; live: true } }",
        400, 200);
    ASSERT_TRUE(root);
    QQuickItem* held = findItem(root, "held");
    QQuickItem* square = findItem(root, "square");
    ASSERT_TRUE(held && square);
    const auto colourAt = [&](int x, int y) { return QColor(harness.grab().pixel(x, y)); };

    // The effect source does not ask for its source to be hidden, so the missing square is the
    // work of the pictured property alone.
    EXPECT_EQ(colourAt(50, 50), QColor(Qt::magenta)) << "the window does not draw it";
    EXPECT_EQ(colourAt(250, 50), QColor(Qt::red)) << "its picture does";
    // The second area starts at (100, 120), wholly outside the item's 100 × 100, so hover must
    // also reach children beyond the item's bounds.
    for (const char* name : {"inside", "beyond"}) {
        SCOPED_TRACE(name);
        QQuickItem* area = findItem(root, name);
        ASSERT_TRUE(area);
        QTest::mouseMove(&harness.window(), test::sceneAt(area));
        EXPECT_TRUE(test::waitUntil([&] { return area->property("containsMouse").toBool(); }));
    }

    square->setProperty("color", QColor(Qt::blue));
    EXPECT_TRUE(test::waitUntil([&] { return colourAt(250, 50) == QColor(Qt::blue); })) << "the picture follows it";
    // The square was recoloured while hidden, so blue at its own place shows both that it is drawn
    // again and that it is up to date.
    held->setProperty("pictured", false);
    EXPECT_TRUE(test::waitUntil([&] { return colourAt(50, 50) == QColor(Qt::blue); })) << "drawn again";
}
