/*
 * Translates between the key codes of stored combinations and the names X11, GTK and Qt give those
 * keys, using two constant tables of the US keyboard. The main table is scanned in both
 * directions: by code on the way to the desktop, by Qt key when a press comes in. The second table
 * covers only Qt keys that Shift produces, and fromRecordedQtKey consults it before falling back
 * to fromQtKey. Nothing here changes at run time, so the functions need no lock and no order of
 * calls.
 */
#include "Skerrow/Platform/KeyCodes.h"

#include <Qt>

#include <X11/keysym.h>

#include <array>
#include <utility>

namespace skerrow::KeyCodes {
namespace {

// One row per key. Each code and each Qt key appears once, so the first match of a scan is the
// only one and the rows may stand in any order. A key without a row cannot be translated in either
// direction.
struct Key {
    // Zero is a real code, that of the A key, so an absent key is told by an empty optional and
    // not by 0.
    std::uint32_t code;
    std::uint32_t keysym;
    /// The keysym's name, which GTK's accelerators and the desktops' configurations use.
    const char* name;
    int qtKey;
};

// Letters are grabbed by their lower-case keysym; Qt names every printable key by its upper-case character.
constexpr std::array<Key, 68> keys{{
    {0, XK_a, "a", Qt::Key_A},
    {11, XK_b, "b", Qt::Key_B},
    {8, XK_c, "c", Qt::Key_C},
    {2, XK_d, "d", Qt::Key_D},
    {14, XK_e, "e", Qt::Key_E},
    {3, XK_f, "f", Qt::Key_F},
    {5, XK_g, "g", Qt::Key_G},
    {4, XK_h, "h", Qt::Key_H},
    {34, XK_i, "i", Qt::Key_I},
    {38, XK_j, "j", Qt::Key_J},
    {40, XK_k, "k", Qt::Key_K},
    {37, XK_l, "l", Qt::Key_L},
    {46, XK_m, "m", Qt::Key_M},
    {45, XK_n, "n", Qt::Key_N},
    {31, XK_o, "o", Qt::Key_O},
    {35, XK_p, "p", Qt::Key_P},
    {12, XK_q, "q", Qt::Key_Q},
    {15, XK_r, "r", Qt::Key_R},
    {1, XK_s, "s", Qt::Key_S},
    {17, XK_t, "t", Qt::Key_T},
    {32, XK_u, "u", Qt::Key_U},
    {9, XK_v, "v", Qt::Key_V},
    {13, XK_w, "w", Qt::Key_W},
    {7, XK_x, "x", Qt::Key_X},
    {16, XK_y, "y", Qt::Key_Y},
    {6, XK_z, "z", Qt::Key_Z},
    {29, XK_0, "0", Qt::Key_0},
    {18, XK_1, "1", Qt::Key_1},
    {19, XK_2, "2", Qt::Key_2},
    {20, XK_3, "3", Qt::Key_3},
    {21, XK_4, "4", Qt::Key_4},
    {23, XK_5, "5", Qt::Key_5},
    {22, XK_6, "6", Qt::Key_6},
    {26, XK_7, "7", Qt::Key_7},
    {28, XK_8, "8", Qt::Key_8},
    {25, XK_9, "9", Qt::Key_9},
    {36, XK_Return, "Return", Qt::Key_Return},
    {48, XK_Tab, "Tab", Qt::Key_Tab},
    {51, XK_BackSpace, "BackSpace", Qt::Key_Backspace},
    {53, XK_Escape, "Escape", Qt::Key_Escape},
    {49, XK_space, "space", Qt::Key_Space},
    {123, XK_Left, "Left", Qt::Key_Left},
    {124, XK_Right, "Right", Qt::Key_Right},
    {125, XK_Down, "Down", Qt::Key_Down},
    {126, XK_Up, "Up", Qt::Key_Up},
    {122, XK_F1, "F1", Qt::Key_F1},
    {120, XK_F2, "F2", Qt::Key_F2},
    {99, XK_F3, "F3", Qt::Key_F3},
    {118, XK_F4, "F4", Qt::Key_F4},
    {96, XK_F5, "F5", Qt::Key_F5},
    {97, XK_F6, "F6", Qt::Key_F6},
    {98, XK_F7, "F7", Qt::Key_F7},
    {100, XK_F8, "F8", Qt::Key_F8},
    {101, XK_F9, "F9", Qt::Key_F9},
    {109, XK_F10, "F10", Qt::Key_F10},
    {103, XK_F11, "F11", Qt::Key_F11},
    {111, XK_F12, "F12", Qt::Key_F12},
    {27, XK_minus, "minus", Qt::Key_Minus},
    {24, XK_equal, "equal", Qt::Key_Equal},
    {33, XK_bracketleft, "bracketleft", Qt::Key_BracketLeft},
    {30, XK_bracketright, "bracketright", Qt::Key_BracketRight},
    {41, XK_semicolon, "semicolon", Qt::Key_Semicolon},
    {39, XK_apostrophe, "apostrophe", Qt::Key_Apostrophe},
    {43, XK_comma, "comma", Qt::Key_Comma},
    {47, XK_period, "period", Qt::Key_Period},
    {44, XK_slash, "slash", Qt::Key_Slash},
    {42, XK_backslash, "backslash", Qt::Key_Backslash},
    {50, XK_grave, "grave", Qt::Key_QuoteLeft},
}};

// What Qt names the keys of the US keyboard while Shift is held.
constexpr std::array<std::pair<int, std::uint16_t>, 22> shifted{{
    {Qt::Key_Exclam, 18},     {Qt::Key_At, 19},          {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},
    {Qt::Key_Percent, 23},    {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26},  {Qt::Key_Asterisk, 28},
    {Qt::Key_ParenLeft, 25},  {Qt::Key_ParenRight, 29},  {Qt::Key_Underscore, 27}, {Qt::Key_Plus, 24},
    {Qt::Key_BraceLeft, 33},  {Qt::Key_BraceRight, 30},  {Qt::Key_Colon, 41},      {Qt::Key_QuoteDbl, 39},
    {Qt::Key_Less, 43},       {Qt::Key_Greater, 47},     {Qt::Key_Question, 44},   {Qt::Key_Bar, 42},
    {Qt::Key_AsciiTilde, 50}, {Qt::Key_Backtab, 48},
}};

}  // namespace

std::optional<std::uint32_t> keysym(std::uint32_t keyCode)
{
    for (const Key& key : keys) {
        if (key.code == keyCode) return key.keysym;
    }
    return std::nullopt;
}

// The view points into a string literal of the table, so it stays valid for the whole run.
std::optional<std::string_view> keysymName(std::uint32_t keyCode)
{
    for (const Key& key : keys) {
        if (key.code == keyCode) return key.name;
    }
    return std::nullopt;
}

std::optional<int> qtKey(std::uint32_t keyCode)
{
    for (const Key& key : keys) {
        if (key.code == keyCode) return key.qtKey;
    }
    return std::nullopt;
}

// Characters typed with Shift are not found here: Key_Exclam gives nothing, while Key_1 gives 18.
// The cast to 16 bits loses nothing, as the highest code in the table is 126.
std::optional<std::uint16_t> fromQtKey(int qtKey)
{
    // The keypad's Enter is the Return of the island.
    if (qtKey == Qt::Key_Enter) qtKey = Qt::Key_Return;
    for (const Key& key : keys) {
        if (key.qtKey == qtKey) return static_cast<std::uint16_t>(key.code);
    }
    return std::nullopt;
}

// Turns a shifted character back into its key first: Key_Plus gives 24, the code of the equal key,
// and Key_Backtab gives 48, that of Tab. Letters need no such entry, because Qt reports Key_A with
// or without Shift; they go on to fromQtKey.
std::optional<std::uint16_t> fromRecordedQtKey(int qtKey)
{
    for (const auto& [key, code] : shifted) {
        if (key == qtKey) return code;
    }
    return fromQtKey(qtKey);
}

}  // namespace skerrow::KeyCodes
