/*
 * Checks the mapping between key codes, X11 keysyms and Qt keys, first for uniqueness over the
 * codes a combination can name, then against sample rows in both directions.
 */
#include "Skerrow/Platform/KeyCodes.h"
#include "SkerrowKit/Island/KeyCombo.h"

#include <Qt>

#include <X11/keysym.h>

#include <gtest/gtest.h>

using namespace skerrow;

TEST(KeyCodesTest, everyKeyACombinationCanNameHasAKeysymOfItsOwn)
{
    // Space is added by hand; if names() held it too, the uniqueness check below would fail.
    std::vector<std::uint32_t> codes{KeyCombo::space};
    for (const auto& [code, name] : KeyCombo::names()) codes.push_back(code);
    std::set<std::uint32_t> keysyms;
    for (const std::uint32_t code : codes) {
        const auto keysym = KeyCodes::keysym(code);
        ASSERT_TRUE(keysym) << code;
        EXPECT_TRUE(keysyms.insert(*keysym).second) << "two codes share the keysym of " << code;
    }
    // Counts space and the named keys, so a key added to names() changes this number.
    EXPECT_EQ(keysyms.size(), 68u);
    EXPECT_FALSE(KeyCodes::keysym(127));
}

TEST(KeyCodesTest, theCodesFollowTheKeysNotTheirOrder)
{
    struct Row {
        std::uint32_t code;
        std::uint32_t keysym;
        int qtKey;
    };
    // The rows include places where codes and keys run in different orders, such as 5 at 23 but 6
    // at 22.
    const std::vector<Row> rows{
        {0, XK_a, Qt::Key_A},
        {16, XK_y, Qt::Key_Y},
        {45, XK_n, Qt::Key_N},
        {49, XK_space, Qt::Key_Space},
        {18, XK_1, Qt::Key_1},
        {23, XK_5, Qt::Key_5},
        {22, XK_6, Qt::Key_6},
        {25, XK_9, Qt::Key_9},
        {53, XK_Escape, Qt::Key_Escape},
        {51, XK_BackSpace, Qt::Key_Backspace},
        {43, XK_comma, Qt::Key_Comma},
        {50, XK_grave, Qt::Key_QuoteLeft},
        {123, XK_Left, Qt::Key_Left},
        {126, XK_Up, Qt::Key_Up},
        {122, XK_F1, Qt::Key_F1},
        {111, XK_F12, Qt::Key_F12},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(KeyCodes::keysym(row.code), row.keysym) << row.code;
        EXPECT_EQ(KeyCodes::fromQtKey(row.qtKey), row.code) << row.code;
    }
    // In Qt this is the keypad's key, distinct from Key_Return.
    EXPECT_EQ(KeyCodes::fromQtKey(Qt::Key_Enter), 36);
    EXPECT_FALSE(KeyCodes::fromQtKey(Qt::Key_Control));
    EXPECT_FALSE(KeyCodes::fromQtKey(Qt::Key_VolumeUp));
}
