/*
 * Turns key combinations into text and back. The stored form is a list of raw modifier names and a
 * decimal key code joined by "+", which `fromStored` splits and checks piece by piece, giving
 * nothing as soon as one piece is wrong. The display form takes key names from a table built once,
 * and is not meant to be parsed. Both walk the modifier set, whose sorted order makes the text
 * independent of the order in which modifiers were added.
 */
#include "SkerrowKit/Island/KeyCombo.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace skerrow {

namespace {

constexpr std::array<KeyCombo::Modifier, 4> allModifiers = {KeyCombo::Modifier::control, KeyCombo::Modifier::option,
                                                            KeyCombo::Modifier::shift, KeyCombo::Modifier::command};

std::map<std::uint32_t, std::string> makeNames()
{
    std::map<std::uint32_t, std::string> names = {
        {0, "A"},   {11, "B"},  {8, "C"},   {2, "D"},   {14, "E"}, {3, "F"},   {5, "G"},  {4, "H"},
        {34, "I"},  {38, "J"},  {40, "K"},  {37, "L"},  {46, "M"}, {45, "N"},  {31, "O"}, {35, "P"},
        {12, "Q"},  {15, "R"},  {1, "S"},   {17, "T"},  {32, "U"}, {9, "V"},   {13, "W"}, {7, "X"},
        {16, "Y"},  {6, "Z"},   {29, "0"},  {18, "1"},  {19, "2"}, {20, "3"},  {21, "4"}, {23, "5"},
        {22, "6"},  {26, "7"},  {28, "8"},  {25, "9"},  {36, "↩"}, {48, "⇥"},  {51, "⌫"}, {53, "Esc"},
        {123, "←"}, {124, "→"}, {125, "↓"}, {126, "↑"}, {27, "-"}, {24, "="},  {33, "["}, {30, "]"},
        {41, ";"},  {39, "'"},  {43, ","},  {47, "."},  {44, "/"}, {42, "\\"}, {50, "`"},
    };
    // Listed from F1 up, since the position gives the name: 122 at index 0 becomes "F1" and 99 at
    // index 2 becomes "F3". The codes themselves follow no order.
    constexpr std::array<std::uint32_t, 12> functionKeys = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111};
    for (std::size_t i = 0; i < functionKeys.size(); ++i) names[functionKeys[i]] = "F" + std::to_string(i + 1);
    return names;
}

std::vector<std::string_view> nonEmptyPieces(std::string_view text)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further "+" `find` gives npos, which `min` turns into the end of the text, so
        // the last piece is cut like the others and the next start lies past the end and stops the
        // loop.
        const std::size_t end = std::min(text.find('+', start), text.size());
        // Empty pieces are dropped, so "option++49" gives "option" and "49".
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

std::string_view KeyCombo::rawValue(Modifier modifier)
{
    switch (modifier) {
    case Modifier::control: return "control";
    case Modifier::option: return "option";
    case Modifier::shift: return "shift";
    case Modifier::command: return "command";
    }
    return "";
}

std::optional<KeyCombo::Modifier> KeyCombo::modifierFromRawValue(std::string_view raw)
{
    for (auto modifier : allModifiers) {
        if (rawValue(modifier) == raw) return modifier;
    }
    return std::nullopt;
}

std::string_view KeyCombo::symbol(Modifier modifier)
{
    switch (modifier) {
    case Modifier::control: return "Ctrl";
    case Modifier::option: return "Alt";
    case Modifier::shift: return "Shift";
    case Modifier::command: return "Super";
    }
    return "";
}

const std::map<std::uint32_t, std::string>& KeyCombo::names()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid while
    // the program runs.
    static const auto table = makeNames();
    return table;
}

std::string KeyCombo::stored() const
{
    std::string out;
    for (auto modifier : modifiers) {
        out += rawValue(modifier);
        out += '+';
    }
    return out + std::to_string(keyCode);
}

std::optional<KeyCombo> KeyCombo::fromStored(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    const auto pieces = nonEmptyPieces(*text);
    if (pieces.empty()) return std::nullopt;

    // The key code is the last piece; a text that ends in a modifier, such as "control+option",
    // fails the digit check below.
    const std::string_view last = pieces.back();
    if (!std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), code);
    // A number too large for 32 bits comes back as an error, so it is refused rather than wrapped
    // into a valid code.
    if (error != std::errc() || end != last.data() + last.size() || code >= 128) return std::nullopt;

    KeyCombo combo(code, {});
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const auto modifier = modifierFromRawValue(pieces[i]);
        if (!modifier) return std::nullopt;
        // The set drops repeats and sorts: "command+control+4" is read, and then stored again as
        // "control+command+4".
        combo.modifiers.insert(*modifier);
    }
    return combo;
}

std::string KeyCombo::display(std::string_view keyName) const
{
    std::string out;
    for (auto modifier : modifiers) {
        out += symbol(modifier);
        out += '+';
    }
    out += keyName;
    return out;
}

std::string KeyCombo::spelled(const std::array<std::string_view, 4>& spelling, std::string_view keyName) const
{
    std::string out;
    // The enum value picks the text, and no separator is added: Control and Shift with the
    // spellings "C-", "M-", "S-", "D-" and the key "a" give "C-S-a". Any joining sign must be part
    // of the spelling.
    for (auto modifier : modifiers) out += spelling[static_cast<std::size_t>(modifier)];
    out += keyName;
    return out;
}

std::string KeyCombo::display() const
{
    // The space bar is not in the table and would otherwise show as "#49". Its localised name also
    // skips the uppercasing below.
    if (keyCode == space) return display(L("Espaço"));
    const auto found = names().find(keyCode);
    const std::string name = found != names().end() ? found->second : "#" + std::to_string(keyCode);
    return display(TextUnits::uppercased(name));
}

}  // namespace skerrow
