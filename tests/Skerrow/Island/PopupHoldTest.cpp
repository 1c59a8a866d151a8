// Every pop-up of the island's window holds the open island while it is up, whoever made it; tool tips do not.
#include "Skerrow/Island/PopupHold.h"
#include "tests/support/QtTestSupport.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>

using namespace skerrow;
using namespace skerrow::test;

namespace {

// Its pop-ups come after the hold, as the island's do: the window makes its overlay with the first of them.
const char* const scene = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 400; height: 300; visible: true
    property var popups: null
    function make() { popups = made.createObject(contentItem) }
    function show(name) { popups[name].open() }
    function hide(name) { popups[name].close() }
    // The menu gives way to its submenu in one turn, as a menu whose entry opens another.
    function replace() { popups.menu.close(); popups.sub.popup(20, 20) }
    Component {
        id: made
        Item {
            readonly property alias menu: menu
            readonly property alias sub: sub
            readonly property alias tip: tip
            readonly property alias sheet: sheet
            Menu { id: menu; MenuItem { text: "Widgets da pilha" } }
            Menu { id: sub; MenuItem { text: "Mover para cima" } }
            ToolTip { id: tip; text: "Editar pilha" }
            Popup { id: sheet; modal: true; width: 100; height: 80 }
        }
    }
}
)";

// Builds a real window from the scene and a hold on it whose grants are counted. The tests open
// and close pop-ups by name and compare the hold's state with the counts of holds taken and given
// back.
class PopupHoldTest : public ::testing::Test {
protected:
    PopupHoldTest()
    {
        QQmlComponent component(&engine);
        component.setData(scene, QUrl("qrc:/PopupHoldTest.qml"));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        EXPECT_TRUE(window) << component.errorString().toStdString();
        // Stands in for the island: the hold calls this when it wants the island kept open. An
        // empty pointer means there is no open island to hold; otherwise the custom deleter counts
        // the release when the last owner lets go.
        hold = std::make_unique<PopupHold>(*window, [this]() -> std::shared_ptr<void> {
            if (!open) return {};
            ++taken;
            return std::shared_ptr<int>(new int(0), [this](int* held) {
                delete held;
                ++released;
            });
        });
        // Creates the pop-ups only now, with the hold already watching the window, so it has to
        // notice an overlay that did not exist when it was built.
        call("make");
    }

    // Calls one of the scene's functions. Untyped parameters of QML functions are passed as
    // QVariant, so the name has to be wrapped for the call to find its match.
    void call(const char* method, const QString& name = {})
    {
        if (name.isEmpty()) QMetaObject::invokeMethod(window.get(), method);
        else QMetaObject::invokeMethod(window.get(), method, Q_ARG(QVariant, name));
    }
    /// A few turns of the event loop, for the pop-ups' changes and the hold's count a turn after them.
    void settle()
    {
        // Used where nothing is expected to change, as there is no condition to wait for then.
        for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
    }

    // Declared before the window so that it outlives it; the hold, which is given the window by
    // reference, comes after both and goes first.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<PopupHold> hold;
    bool open = true;
    int taken = 0;
    int released = 0;
};

}  // namespace

TEST_F(PopupHoldTest, aMenuHoldsWhileUpAndThroughItsSubmenu)
{
    call("show", "menu");
    ASSERT_TRUE(waitUntil([&] { return hold->holding(); }));
    EXPECT_EQ(taken, 1);
    // For a moment no menu is up. A hold that let go at once would take a second one for the
    // submenu, giving 2 taken and 1 released.
    call("replace");
    settle();
    EXPECT_TRUE(hold->holding());
    EXPECT_EQ(taken, 1) << "held throughout: one hold";
    EXPECT_EQ(released, 0);
    call("hide", "sub");
    ASSERT_TRUE(waitUntil([&] { return !hold->holding(); }));
    EXPECT_EQ(released, 1);
}

TEST_F(PopupHoldTest, anyPopupHoldsButAToolTipDoesNot)
{
    call("show", "tip");
    settle();
    EXPECT_FALSE(hold->holding()) << "a tool tip goes with the pointer";
    call("show", "sheet");
    ASSERT_TRUE(waitUntil([&] { return hold->holding(); }));
    call("hide", "sheet");
    ASSERT_TRUE(waitUntil([&] { return !hold->holding(); }));
    // The single hold belongs to the sheet, so the count also shows that the tool tip never took
    // one in passing.
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(released, 1);
}

TEST_F(PopupHoldTest, aClosedIslandIsHeldByNothing)
{
    // The callback now hands out nothing, so a pop-up that would otherwise count leaves the hold
    // empty, and closing it has nothing to give back.
    open = false;
    call("show", "menu");
    settle();
    EXPECT_FALSE(hold->holding());
    EXPECT_EQ(taken, 0);
    call("hide", "menu");
    settle();
    EXPECT_EQ(released, 0);
}
