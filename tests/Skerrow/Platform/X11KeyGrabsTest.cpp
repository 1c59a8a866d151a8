/*
 * Tests global hotkeys on a real X display, with real key events. X11KeyGrabs takes combinations
 * and reports presses through onPress; xdotool presses the keys from outside, xmodmap rearranges
 * the keyboard, and OtherProgram competes for the same grabs over its own connection. Since
 * presses and keymap changes arrive as events, the tests wait for their effect with waitUntil and
 * do not read it straight after the tool ends.
 */
#include "Skerrow/Platform/X11KeyGrabs.h"
#include "tests/support/QtTestSupport.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <X11/keysym.h>

#include <cstdlib>

using namespace skerrow;

namespace {

// The numbers are KeyCombo's own, not X keycodes: 49 is pressed below as alt+space, and 16 is the
// Y key, which the keymap test finds on X keycode 29.
const KeyCombo optionSpace{49, {KeyCombo::Modifier::option}};
const KeyCombo optionY{16, {KeyCombo::Modifier::option}};

/// Another program on the same display, grabbing keys for itself.
class OtherProgram {
public:
    OtherProgram() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~OtherProgram()
    {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    /// Grabs Alt with the key of `keysym`; answers whether the server let it.
    bool grabAlt(xcb_keysym_t keysym)
    {
        // The list is allocated for the caller and ends with 0; the first key that carries the
        // symbol is enough here.
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        // The checked form waits for the server's verdict. The server refuses a key and modifier
        // pair that another client has grabbed, so this also serves to probe whether X11KeyGrabs
        // holds one.
        xcb_generic_error_t* error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, XCB_MOD_MASK_1, code, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_symbols = nullptr;
};

void runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    ASSERT_TRUE(process.waitForFinished(5000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

void xdotool(const QStringList& arguments) { runTool(QStringLiteral("xdotool"), arguments); }

}  // namespace

TEST(X11KeyGrabsTest, aGrabbedCombinationIsPressedWithOrWithoutNumLock)
{
    X11KeyGrabs grabs;
    std::vector<std::string> pressed;
    grabs.onPress = [&](const KeyCombo& combo) { pressed.push_back(combo.stored()); };
    ASSERT_EQ(grabs.grab(optionSpace), KeyGrabs::Grab::taken);

    xdotool({"key", "alt+space"});
    ASSERT_TRUE(test::waitUntil([&] { return pressed.size() == 1; }));
    // X matches a grab against the exact set of modifiers, and an active Num Lock is one of them,
    // so Alt alone would miss the second press. The lock is switched off again afterwards because
    // it is state of the whole display.
    xdotool({"key", "Num_Lock"});
    xdotool({"key", "alt+space"});
    xdotool({"key", "Num_Lock"});
    ASSERT_TRUE(test::waitUntil([&] { return pressed.size() == 2; }));
    EXPECT_EQ(pressed, (std::vector<std::string>{"option+49", "option+49"}));

    // Released, the combination is free for another program again.
    OtherProgram other;
    EXPECT_FALSE(other.grabAlt(XK_space));
    grabs.release(optionSpace);
    EXPECT_TRUE(other.grabAlt(XK_space));
}

TEST(X11KeyGrabsTest, numLockCountsOnWhicheverModifierTheKeymapPutsIt)
{
    // Num Lock usually sits on mod2. Moved to mod3 before the grabs are made, it is only honoured
    // if the modifier is looked up in the keymap and not assumed.
    runTool(QStringLiteral("xmodmap"), {"-e", "remove mod2 = Num_Lock", "-e", "add mod3 = Num_Lock"});
    X11KeyGrabs grabs;
    int pressed = 0;
    grabs.onPress = [&](const KeyCombo&) { ++pressed; };
    ASSERT_EQ(grabs.grab(optionSpace), KeyGrabs::Grab::taken);
    xdotool({"key", "Num_Lock"});
    xdotool({"key", "alt+space"});
    xdotool({"key", "Num_Lock"});
    EXPECT_TRUE(test::waitUntil([&] { return pressed == 1; }));
}

TEST(X11KeyGrabsTest, aNewKeyboardMapMovesTheGrabWithItsKey)
{
    X11KeyGrabs grabs;
    std::vector<std::string> pressed;
    grabs.onPress = [&](const KeyCombo& combo) { pressed.push_back(combo.stored()); };
    // The server grabs keycodes, not letters: this takes 29. After the swap Y is on 52, so the
    // grab has to be given up on 29 and taken anew on 52.
    ASSERT_EQ(grabs.grab(optionY), KeyGrabs::Grab::taken);
    // Y and Z change places, as on a German keyboard.
    runTool(QStringLiteral("xmodmap"), {"-e", "keycode 29 = z Z", "-e", "keycode 52 = y Y"});
    // Each look uses a new OtherProgram, which reads the keymap as it is now. Its connection
    // closes at once, so a grab it wins while the move is still pending is not kept.
    ASSERT_TRUE(test::waitUntil([] { return !OtherProgram().grabAlt(XK_y); })) << "Y grabbed where it is now";
    EXPECT_TRUE(OtherProgram().grabAlt(XK_z)) << "the key Y left is free";
    xdotool({"key", "alt+y"});
    EXPECT_TRUE(test::waitUntil([&] { return pressed.size() == 1; }));
}

TEST(X11KeyGrabsTest, aCombinationHeldDownIsOnePressHoweverLongItRepeats)
{
    X11KeyGrabs grabs;
    int pressed = 0;
    grabs.onPress = [&](const KeyCombo&) { ++pressed; };
    ASSERT_EQ(grabs.grab(optionSpace), KeyGrabs::Grab::taken);
    // While a key is down the server keeps sending repeated presses. They must leave the count at
    // 1; only the press after keyup makes it 2.
    xdotool({"keydown", "alt+space"});
    ASSERT_TRUE(test::waitUntil([&] { return pressed == 1; }));
    // Well past the server's repeat delay.
    test::waitUntil([] { return false; }, 1500);
    xdotool({"keyup", "alt+space"});
    xdotool({"key", "alt+space"});
    ASSERT_TRUE(test::waitUntil([&] { return pressed == 2; }));
    // Lets a surplus press still on its way arrive before the final count.
    test::waitUntil([] { return false; }, 200);
    EXPECT_EQ(pressed, 2);
}

TEST(X11KeyGrabsTest, aCombinationPressedInOurOwnFocusedWindowIsStillAHotkey)
{
    X11KeyGrabs grabs;
    int pressed = 0;
    grabs.onPress = [&](const KeyCombo&) { ++pressed; };
    ASSERT_EQ(grabs.grab(optionSpace), KeyGrabs::Grab::taken);
    QWindow window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(test::waitUntil([&] { return QGuiApplication::focusWindow() == &window; }));

    // Twice, because a first press whose release went unnoticed would still seem held, and the
    // second would pass for a repeat.
    for (int i = 1; i <= 2; ++i) {
        xdotool({"key", "alt+space"});
        ASSERT_TRUE(test::waitUntil([&] { return pressed == i; })) << "press " << i;
    }
}

TEST(X11KeyGrabsTest, aCombinationAnotherProgramHoldsIsRefusedAsItsOwn)
{
    OtherProgram other;
    // Taken before X11KeyGrabs asks, and held until the test ends, as other is destroyed after
    // grabs.
    ASSERT_TRUE(other.grabAlt(XK_y));
    X11KeyGrabs grabs;
    EXPECT_EQ(grabs.grab(optionY), KeyGrabs::Grab::heldElsewhere);
    // Nothing of ours stayed behind: a free combination is still ours to take.
    EXPECT_EQ(grabs.grab(optionSpace), KeyGrabs::Grab::taken);
}
