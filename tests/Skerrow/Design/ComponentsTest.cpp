/*
 * Loads small QML scenes of the design components in a harness window and checks what a user would
 * notice: sizes, visibility, opacity, scale and the colours of grabbed pixels. A test changes root
 * properties, harness options or the pointer, and the components follow through bindings. Values
 * that follow a binding directly are read at once, while animated ones are awaited with
 * waitUntil(). The expected pixel values are worked out from the component's colour over the black
 * window.
 */
#include "tests/Skerrow/Design/DesignHarness.h"
#include "tests/support/QtTestSupport.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// A property the object does not have reads as 0, because an invalid QVariant converts to that, so
// a renamed property shows up in the checks that expect another value.
qreal number(QObject* object, const char* name) { return object->property(name).toReal(); }

// Gives scene coordinates, which are what QTest's mouse functions take for a window. They are
// worked out at each call, so a button that has grown is still hit in the middle.
QPoint centre(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

/// The text of the tool tip up in the window's overlay, or a null string when none is.
QString toolTipShown(QQuickWindow& window)
{
    // A tip is not a child of the item it belongs to: it is drawn in the window's overlay. The
    // classes are matched by name, which needs no private Qt headers.
    for (QQuickItem* child : window.contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        for (QQuickItem* item : child->childItems()) {
            // The overlay holds the popup's visual item; the popup itself, which has the text, is
            // that item's QObject parent.
            const QObject* popup = item->parent();
            if (item->isVisible() && popup && popup->inherits("QQuickToolTip"))
                return popup->property("text").toString();
        }
    }
    // A null string and not just an empty one, so that a tip with an empty text can be told from
    // no tip.
    return {};
}

}  // namespace

TEST(DesignComponents, everyComponentLoadsWithoutWarnings)
{
    // A QML document loads whole or not at all: one component with an unknown property or a failed
    // import leaves no root.
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    Column {
        IslandCard { width: 200; height: 60 }
        IslandButton { contentItem: SymbolIcon { name: "star.fill" } }
        IslandRowButton { text: "Linha" }
        IslandHoverRow { width: 100; height: 20 }
        CardPillLabel { title: "Pílula" }
        EmptyState { width: 300; height: 200; icon: "tray"; title: "Vazio"; message: "Nada aqui"; actionTitle: "Agir" }
        Item { width: 40; height: 40; IslandHelp { text: "Ajuda" } }
        StyledRect { width: 20; height: 20; fill: Theme.palette.seasonTab }
        SoftShadow { width: 20; height: 20 }
        TextAssist { text: "Sem modelo, sem botão" }
        HoverTip { width: 20; height: 20; shown: true; text: "Dica" }
    }
}
)");
    ASSERT_TRUE(root);
}

TEST(HoverTip, makesItsTipAtTheFirstShowAndKeepsIt)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    property bool hovered: false
    property string label: "Intervalo recusado"
    Item { width: 40; height: 20; HoverTip { objectName: "tip"; anchors.fill: parent; shown: hovered; text: label } }
}
)");
    ASSERT_TRUE(root);
    auto* tip = findItem(root, "tip");
    // Nothing is built until the first show, so a page with many tips pays for none that stay
    // unused.
    EXPECT_FALSE(tip->property("item").value<QObject*>());

    root->setProperty("hovered", true);
    ASSERT_TRUE(waitUntil([&] { return toolTipShown(harness.window()) == "Intervalo recusado"; }));
    // The text changes while the tip is up, so the binding has to reach a tip that already exists.
    root->setProperty("label", "Intervalo aceito");
    EXPECT_TRUE(waitUntil([&] { return toolTipShown(harness.window()) == "Intervalo aceito"; }));
    root->setProperty("hovered", false);
    EXPECT_TRUE(waitUntil([&] { return toolTipShown(harness.window()).isNull(); }));
    // Hidden but not destroyed: the next show uses the same tip again.
    EXPECT_TRUE(tip->property("item").value<QObject*>());
    // An empty text shows no tip, hovered or not.
    root->setProperty("label", "");
    root->setProperty("hovered", true);
    // That something does not appear cannot be awaited, so a fixed time is given in which a tip
    // would have come up.
    QTest::qWait(800);
    EXPECT_TRUE(toolTipShown(harness.window()).isNull());
}

TEST(IslandCard, cardsFurtherRightWaitLongerToAppear)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    property bool reveal: true
    IslandEnvironment.space: true
    Item {
        x: 10
        IslandEnvironment.reveal: parent.reveal
        IslandCard { objectName: "left"; x: -10; width: 100; height: 50 }
        IslandCard { objectName: "middle"; x: 380; width: 100; height: 50 }
        IslandCard { objectName: "far"; x: 1000; width: 100; height: 50 }
    }
}
)",
                              1200, 100);
    ASSERT_TRUE(root);
    auto* left = findItem(root, "left");
    auto* middle = findItem(root, "middle");
    auto* far = findItem(root, "far");
    auto* farBody = findItem(far, "cardBody");
    // Made while revealed: shown at once.
    EXPECT_EQ(farBody->opacity(), 1);

    root->setProperty("reveal", false);
    // Hiding has no stagger: the pause is 0 while the cards go and is worked out again when they
    // return.
    EXPECT_EQ(number(left, "pause"), 0);
    EXPECT_TRUE(waitUntil([&] { return farBody->opacity() == 0; }));
    EXPECT_DOUBLE_EQ(farBody->scale(), 0.96);

    root->setProperty("reveal", true);
    // The distance counts from the item marked as the space, here the root, not from the direct
    // parent at x 10. The cards therefore stand at 0, 390 and 1010, and wait 40, 110 and 180.
    EXPECT_EQ(number(left, "pause"), 40);
    EXPECT_EQ(number(middle, "pause"), 110);
    EXPECT_EQ(number(far, "pause"), 180);
    EXPECT_TRUE(waitUntil([&] { return farBody->opacity() == 1 && farBody->scale() == 1; }));
}

TEST(IslandCard, reduceMotionOnlyFades)
{
    DesignHarness harness;
    // Set before the scene loads, so the card is never built with motion allowed.
    harness.options().setReduceMotion(true);
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    property bool reveal: true
    IslandEnvironment.space: true
    IslandEnvironment.reveal: reveal
    IslandCard { objectName: "card"; x: 700; width: 100; height: 50 }
}
)",
                              900, 100);
    ASSERT_TRUE(root);
    auto* card = findItem(root, "card");
    auto* body = findItem(card, "cardBody");
    root->setProperty("reveal", false);
    EXPECT_TRUE(waitUntil([&] { return body->opacity() == 0; }));
    // Just the opacity moves; the test above expects 0.96 from a hidden card at this point.
    EXPECT_EQ(body->scale(), 1);
    root->setProperty("reveal", true);
    // At x 700 the card would have to wait its turn if motion were allowed.
    EXPECT_EQ(number(card, "pause"), 0);
}

TEST(IslandCard, fillFollowsReduceTransparencyAndTint)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    IslandCard { width: 100; height: 100 }
    IslandCard { x: 120; width: 100; height: 100; tint: "#ff0000" }
}
)",
                              240, 100);
    ASSERT_TRUE(root);
    // Below the sheen, away from the rim: white at 0.05 over the black window.
    QImage image = harness.grab();
    // 0.05 × 255 is 12.75, so 13, with one step of room for rounding.
    EXPECT_NEAR(image.pixelColor(50, 80).red(), 13, 1);
    // The tint runs from the top leading corner to the fill at the bottom trailing one.
    EXPECT_GT(image.pixelColor(125, 8).red(), 200);
    // The second card starts at x 120, so this is its point (95, 92), near the bottom trailing
    // corner, where the red has run out.
    EXPECT_LT(image.pixelColor(215, 92).red(), 40);

    harness.options().setReduceTransparency(true);
    image = harness.grab();
    const QColor opaque = image.pixelColor(50, 20);  // no sheen either
    // The fill is now solid, so the colour is exact and the same at both heights, with no
    // tolerance for blending.
    EXPECT_EQ(opaque, QColor(22, 22, 24));
    EXPECT_EQ(image.pixelColor(50, 80), QColor(22, 22, 24));
}

TEST(IslandButton, feedbackOfHoverPressFocusAndTouch)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    property bool touch: false
    property int clicks: 0
    IslandEnvironment.touchMode: touch
    IslandButton {
        objectName: "button"
        x: 100; y: 100
        contentItem: Rectangle { implicitWidth: 12; implicitHeight: 12; color: "white" }
        onClicked: parent.clicks++
    }
}
)",
                              300, 300);
    ASSERT_TRUE(root);
    auto* button = findItem(root, "button");
    auto* ring = findItem(button, "focusRing");
    // Without touch mode the button is as wide as its label; the 44 of the next step is a minimum
    // that touch mode brings in.
    EXPECT_EQ(button->width(), 12);

    root->setProperty("touch", true);
    EXPECT_EQ(button->width(), 44);
    EXPECT_EQ(button->height(), 44);
    // The whole frame takes the click, not only the label.
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, QPoint(102, 102));
    // The frame runs from 100 to 144 on both axes while the label is 12 wide, so a click at 102
    // lands on the frame near its corner.
    EXPECT_EQ(root->property("clicks").toInt(), 1);

    QTest::mouseMove(&harness.window(), centre(button));
    EXPECT_TRUE(waitUntil([&] { return button->property("hovered").toBool(); }));
    EXPECT_EQ(number(button, "brightness"), 0.12);
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, centre(button));
    // Compared with a tolerance, since an animated value may end a rounding error away from 0.7.
    EXPECT_TRUE(waitUntil([&] { return qAbs(number(button, "labelOpacity") - 0.7) < 1e-6; }));
    EXPECT_TRUE(waitUntil([&] { return qAbs(number(button, "labelScale") - 0.96) < 1e-6; }));
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, centre(button));
    EXPECT_TRUE(waitUntil([&] { return number(button, "labelOpacity") == 1; }));
    // Press and release over the button make a second click, so the count goes from 1 to 2. It has
    // to stay there once the button is disabled.
    EXPECT_EQ(root->property("clicks").toInt(), 2);

    // Disabled under the pointer: no brightening and no press dimming.
    button->setEnabled(false);
    EXPECT_EQ(number(button, "brightness"), 0);
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, centre(button));
    // Leaves time for a dimming to start, because a check straight after the press would pass even
    // with one on its way.
    QTest::qWait(50);
    EXPECT_EQ(number(button, "labelOpacity"), 1);
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, centre(button));
    EXPECT_EQ(root->property("clicks").toInt(), 2);

    // The ring shows for keyboard focus on an enabled button only.
    button->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_FALSE(ring->isVisible());
    button->setEnabled(true);
    // Focus has to leave first: focusing an item that already has the focus raises no new event,
    // and the reason for the focus is what decides about the ring.
    root->forceActiveFocus();
    button->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ring->isVisible());
    // A click gives focus without the ring.
    root->forceActiveFocus();
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre(button));
    EXPECT_TRUE(button->hasActiveFocus());
    EXPECT_FALSE(ring->isVisible());
}

TEST(IslandRowButton, highlightsAndDimsTheWholeRow)
{
    DesignHarness harness;
    harness.options().setReduceMotion(true);
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    IslandRowButton { objectName: "row"; width: 200; height: 30; text: "Uma linha muito longa que não cabe nesta largura" }
}
)",
                              300, 60);
    ASSERT_TRUE(root);
    auto* row = findItem(root, "row");
    QTest::mouseMove(&harness.window(), centre(row));
    // 0.1 × 255 is 25.5, hence at least 25. The pixel at x 4 lies close to the row's edge, where
    // the highlight shows without the text.
    EXPECT_TRUE(waitUntil([&] { return harness.grab().pixelColor(4, 15).red() >= 25; }));  // white 0.1 over black
    QTest::mousePress(&harness.window(), Qt::LeftButton, {}, centre(row));
    EXPECT_TRUE(waitUntil([&] { return qAbs(row->opacity() - 0.85) < 1e-6; }));
    // The press shows in the opacity alone, so 0.85 without a change of scale is the whole
    // feedback here.
    EXPECT_EQ(row->scale(), 1);  // no shrinking under reduce motion
    QTest::mouseRelease(&harness.window(), Qt::LeftButton, {}, centre(row));
    auto* label = row->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(label);
    // The text is wider than the row's 200, so it has to be cut short rather than run out of the
    // row.
    EXPECT_TRUE(label->property("truncated").toBool());
}

TEST(IslandHoverRow, highlightFadesInAndOut)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item { IslandHoverRow { objectName: "row"; width: 200; height: 30 } }
)",
                              300, 100);
    ASSERT_TRUE(root);
    auto* row = findItem(root, "row");
    auto* highlight = findItem(row, "highlight");
    QTest::mouseMove(&harness.window(), centre(row));
    EXPECT_TRUE(waitUntil([&] { return highlight->opacity() == 1; }));
    // Outside the row, which ends at x 200 and y 30, but still inside the window, so the row gets
    // an ordinary leave.
    QTest::mouseMove(&harness.window(), QPoint(250, 80));
    EXPECT_TRUE(waitUntil([&] { return highlight->opacity() < 1; }));
    // The wait above ends at the first value below 1; a highlight switched off at once would be at
    // 0 already.
    EXPECT_GT(highlight->opacity(), 0);  // a fade, not a jump
    EXPECT_TRUE(waitUntil([&] { return highlight->opacity() == 0; }));
}

TEST(CardPillLabel, naturalOrFullWidthAtOneHeight)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    Item { width: 300; height: 30; CardPillLabel { objectName: "natural"; title: "Manter acordado" } }
    Item { y: 40; width: 300; height: 30; CardPillLabel { objectName: "filled"; title: "Manter acordado"; fill: true } }
}
)",
                              400, 100);
    ASSERT_TRUE(root);
    auto* natural = findItem(root, "natural");
    auto* filled = findItem(root, "filled");
    auto* text = natural->childItems().first();
    // The natural width follows the title's own width plus 32 of padding in all, so it holds for
    // whatever font the machine has.
    EXPECT_EQ(natural->width(), text->implicitWidth() + 32);
    EXPECT_EQ(filled->width(), 300);
    // The pills sit in hosts 30 high and still measure 26: the height is the component's own, and
    // `fill` widens without stretching.
    EXPECT_EQ(natural->height(), 26);
    EXPECT_EQ(filled->height(), 26);
}

TEST(EmptyState, fallsBackToTheCompactRowWhenShortOfRoom)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
EmptyState {
    property int runs: 0
    icon: "doc.on.clipboard"
    title: "Nada copiado ainda com um título bem comprido para esta largura"
    message: "O que você copiar aparece aqui. Textos, links, cores e imagens ficam guardados para colar de novo quando precisar."
    actionTitle: "Abrir ajustes"
    onActionTriggered: runs++
}
)",
                              600, 300);
    ASSERT_TRUE(root);
    auto* full = findItem(root, "fullForm");
    auto* compact = findItem(root, "compactForm");
    auto* message = findItem(root, "message");
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(compact->isVisible());
    // The root is 600 wide, so the limit of 440 is the message's own. It is what makes the long
    // text wrap into two lines or more.
    EXPECT_LE(message->width(), 440);
    EXPECT_GE(message->property("lineCount").toInt(), 2);

    auto* action = findItem(root, "fullAction");
    QTest::mouseClick(&harness.window(), Qt::LeftButton, {}, centre(action));
    EXPECT_EQ(root->property("runs").toInt(), 1);

    // Lower than the tall form: one row and the button, without the message.
    harness.window().resize(300, 70);
    root->setSize(QSizeF(300, 70));
    EXPECT_TRUE(waitUntil([&] { return compact->isVisible(); }));
    EXPECT_FALSE(full->isVisible());
    EXPECT_TRUE(findItem(root, "compactAction")->isVisible());
    EXPECT_TRUE(findItem(root, "compactTitle")->property("truncated").toBool());

    // Back to the first size, and the full form returns. The window itself stays at 300 × 70, so
    // the item's own size decides the form.
    root->setSize(QSizeF(600, 300));
    EXPECT_TRUE(full->isVisible());
}

// With shaders, and as a picture under the software adaptation (this test's offscreen run); the same on both.
TEST(IslandButton, brightensItsLabelUnderThePointer)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    IslandButton {
        objectName: "button"
        x: 20; y: 20
        contentItem: Rectangle {
            objectName: "label"
            implicitWidth: 40; implicitHeight: 40
            color: Qt.rgba(0.5, 0.5, 0.5, 1)
            Rectangle { x: 20; width: 20; height: 40; color: "white" }
        }
    }
}
)",
                              100, 100);
    ASSERT_TRUE(root);
    auto* button = findItem(root, "button");
    // Reads one pixel at y 40, half way down the button, which spans 20 to 60. There x 30 falls on
    // the grey half of the label and x 50 on the white half.
    const auto red = [&](int x) { return harness.grab().pixelColor(x, 40).red(); };
    EXPECT_NEAR(red(30), 128, 1);
    QTest::mouseMove(&harness.window(), centre(button));
    // The brightness is eased in, so the pixels are compared after it has reached its full 0.12.
    EXPECT_TRUE(waitUntil([&] { return number(button, "shownBrightness") == 0.12; }));
    // 0.5 + 0.12 of each component; white stays white, the screen beside the label is untouched.
    EXPECT_TRUE(waitUntil([&] { return std::abs(red(30) - 158) <= 2; }));
    // White cannot go past 255, so the added brightness is clipped and not wrapped round.
    EXPECT_EQ(red(50), 255);
    EXPECT_EQ(harness.grab().pixelColor(10, 40), harness.window().color());
    // A label that changes under the pointer is brightened as it is now.
    findItem(root, "label")->setProperty("color", QColor::fromRgbF(0.25, 0.25, 0.25));
    // (0.25 + 0.12) × 255 is about 94, within the 2 steps allowed around 95. A picture of the
    // label kept from before the change would still show 158.
    EXPECT_TRUE(waitUntil([&] { return std::abs(red(30) - 95) <= 2; }));
    QTest::mouseMove(&harness.window(), QPoint(95, 95));
    // 0.25 × 255 rounds to 64, expected exactly: once the pointer has left, the label is drawn as
    // it is.
    EXPECT_TRUE(waitUntil([&] { return red(30) == 64; }));
}

TEST(IslandEnvironment, valuesPassDownToEverythingInside)
{
    DesignHarness harness;
    auto* root = harness.show(R"(
import QtQuick
import Skerrow.Design
Item {
    objectName: "island"
    property bool touch: true
    IslandEnvironment.touchMode: touch
    IslandEnvironment.space: true
    Item {
        Item {
            objectName: "deep"
            property bool touch: IslandEnvironment.touchMode
            property bool reveal: IslandEnvironment.reveal
            property Item space: IslandEnvironment.spaceItem
        }
    }
    Item {
        IslandEnvironment.touchMode: false
        Item { objectName: "overridden"; property bool touch: IslandEnvironment.touchMode }
    }
    Loader {
        sourceComponent: Item { objectName: "late"; property bool touch: IslandEnvironment.touchMode }
    }
}
)");
    ASSERT_TRUE(root);
    auto* deep = findItem(root, "deep");
    EXPECT_TRUE(deep->property("touch").toBool());
    EXPECT_TRUE(deep->property("reveal").toBool());  // nobody set it: the default
    // The space is handed down as an item and not as a flag, so something deep inside can measure
    // its position against it.
    EXPECT_EQ(deep->property("space").value<QQuickItem*>(), root);
    // The nearest value wins: the parent sets false between this item and the island's true.
    EXPECT_FALSE(findItem(root, "overridden")->property("touch").toBool());
    // The loader makes its item from a component, and that item takes the value in force around it
    // like one written in place.
    EXPECT_TRUE(findItem(root, "late")->property("touch").toBool());

    root->setProperty("touch", false);
    EXPECT_FALSE(deep->property("touch").toBool());
    EXPECT_FALSE(findItem(root, "late")->property("touch").toBool());

    // Moved out of the island: the defaults again.
    root->setProperty("touch", true);
    EXPECT_TRUE(deep->property("touch").toBool());
    // Moves the visual parent alone, which is enough to change the values, so they follow the item
    // tree and not the place where the item was declared.
    deep->setParentItem(harness.window().contentItem());
    EXPECT_FALSE(deep->property("touch").toBool());
    EXPECT_EQ(deep->property("space").value<QQuickItem*>(), nullptr);
}
