/*
 * Draws a column of coloured stripes through a picture of its layer and compares the picture with
 * the stripes pixel by pixel. The source is hidden and the picture stands 200 points to its right,
 * so the two can be sampled separately in one grab of the window. The test then recolours one
 * stripe and expects the picture to follow.
 */
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace skerrow;
using test::findItem;

namespace {

class LayerPictureTest : public testing::Test {
protected:
    // Magenta is none of the stripes' colours, so a pixel nothing was drawn on cannot pass for a
    // stripe.
    LayerPictureTest() { harness.window().setColor(Qt::magenta); }

    // Grabs the window anew at each call, so a condition polled with it sees the latest frame.
    QColor colourAt(int x, int y) { return QColor(harness.grab().pixel(x, y)); }

    test::DesignHarness harness;
};

// Stripes of 30 rows, so that the picture's bands and the stripes' edges fall apart, pictured as the island is
// under its snow; the picture to the right.
constexpr const char* stripes = R"(
import QtQuick
import Skerrow.Island
Item {
    PicturedItem {
        id: held
        width: 100
        height: stripes.height
        pictured: true
        Column {
            id: stripes
            objectName: "held"
            Repeater {
                model: ["red", "lime", "blue", "yellow", "cyan"]
                Rectangle { required property string modelData; width: 100; height: 30; color: modelData }
            }
        }
    }
    ShaderEffectSource {
        id: source
        sourceItem: held
        live: true
        hideSource: true
        visible: false
        textureMirroring: ShaderEffectSource.NoMirroring
    }
    LayerPicture { x: 200; width: held.width; height: held.height; source: source }
}
)";

}  // namespace

TEST_F(LayerPictureTest, showsTheWholeSourceRowForRowAndFollowsItsChanges)
{
    QQuickItem* root = harness.show(stripes, 400, 200);
    ASSERT_TRUE(root);
    // QML's "lime" is the full green that Qt calls green, hence the different name.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    ASSERT_TRUE(test::waitUntil([&] { return colourAt(250, 15) == QColor(Qt::red); }));
    // Integer division picks the stripe: row 29 gives 0, red, and row 30 gives 1, green. A picture
    // that was flipped or shifted by one row would fail at such an edge.
    for (int row = 0; row < 150; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(colourAt(250, row), colours[row / 30]);
    }
    EXPECT_EQ(colourAt(50, 15), QColor(Qt::magenta)) << "the source itself is hidden";

    QQuickItem* held = findItem(root, "held");
    ASSERT_TRUE(held);
    // The third stripe covers rows 60 to 89, so row 75 lies in its middle, while row 45 belongs to
    // the untouched second one.
    auto* stripe = held->childItems().at(2);
    stripe->setProperty("color", QColor(Qt::white));
    EXPECT_TRUE(test::waitUntil([&] { return colourAt(250, 75) == QColor(Qt::white); })) << "a change is pictured";
    EXPECT_EQ(colourAt(250, 45), QColor(Qt::green)) << "and nothing else moved";
}
