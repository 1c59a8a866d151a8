/*
 * Checks the hotkeys from their stored text to the action they cause. HotkeyAction supplies names,
 * defaults and storage keys, KeyCombo parses and shows combinations, and HotkeyValidation turns
 * the stored texts into the set that is in force, without reserved or shared combinations.
 * HotkeyApproval then decides whether a press shows a pending request or answers it, and
 * KeyboardNav maps plain key codes to tab moves. Nearly all tests are tables, and the order of
 * HotkeyActions::allCases matters because an earlier action keeps a combination that a later one
 * also wants.
 */
#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/HotkeyApproval.h"
#include "SkerrowKit/Island/HotkeyValidation.h"
#include "SkerrowKit/Island/KeyCombo.h"
#include "SkerrowKit/Island/KeyboardNav.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace skerrow;
using A = HotkeyAction;
using M = KeyCombo::Modifier;
using T = IslandTab;

namespace {
// Turns combinations into their shown text, so a row can list plain strings and a failure prints
// readable keys. Actions without a combination are absent from both maps.
std::map<A, std::string> displays(const std::map<A, KeyCombo>& combos)
{
    std::map<A, std::string> out;
    for (const auto& [action, combo] : combos) out[action] = combo.display();
    return out;
}
}  // namespace

TEST(HotkeyAction, tableOfActions)
{
    struct Row {
        A action;
        const char* raw;
        const char* title;
        std::optional<T> tab;
        const char* shown;
        bool off;
        bool pending;
    };
    // The rows follow the order of allCases and cover it completely, so a new action needs a row
    // at the same position.
    const Row rows[] = {
        {A::toggleIsland, "toggleIsland", "Abrir e fechar a ilha", std::nullopt, "Ctrl+Alt+Espaço", false, false},
        {A::approve, "approve", "Permitir o pedido do agente", std::nullopt, "Alt+Y", false, true},
        {A::deny, "deny", "Negar o pedido do agente", std::nullopt, "Alt+N", false, true},
        {A::dictate, "dictate", "Falar uma tarefa para um agente", std::nullopt, "Alt+V", true, false},
        {A::hideIsland, "hideIsland", "Esconder e mostrar a ilha", std::nullopt, "Ctrl+Alt+H", true, false},
        {A::tabHome, "tabHome", "Abrir a aba Início", T::home, "Alt+Super+1", true, false},
        {A::tabTray, "tabTray", "Abrir a aba Bandeja", T::tray, "Alt+Super+2", true, false},
        {A::tabClipboard, "tabClipboard", "Abrir a aba Clipboard", T::clipboard, "Alt+Super+3", true, false},
        {A::tabSessions, "tabSessions", "Abrir a aba Agentes", T::sessions, "Alt+Super+4", true, false},
        {A::tabUsage, "tabUsage", "Abrir a aba Uso", T::usage, "Alt+Super+5", true, false},
        {A::tabTimer, "tabTimer", "Abrir a aba Timer", T::timer, "Alt+Super+6", true, false},
        {A::tabShortcuts, "tabShortcuts", "Abrir a aba Atalhos", T::shortcuts, "Alt+Super+7", true, false},
    };
    // This has to stop the test rather than just fail, because the loop below indexes allCases by
    // row number.
    ASSERT_EQ(std::size(rows), HotkeyActions::allCases.size());
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(HotkeyActions::allCases[i], row.action);
        EXPECT_EQ(HotkeyActions::rawValue(row.action), row.raw);
        EXPECT_EQ(HotkeyActions::fromRawValue(row.raw), row.action);
        EXPECT_EQ(HotkeyActions::title(row.action), row.title);
        EXPECT_EQ(HotkeyActions::tab(row.action), row.tab);
        // The storage key is built from the raw value, so changing a raw value would leave a
        // user's saved combination behind under the old key.
        EXPECT_EQ(HotkeyActions::storageKey(row.action), std::string("hotkey.") + row.raw);
        EXPECT_EQ(HotkeyActions::defaultCombo(row.action).display(), row.shown);
        EXPECT_EQ(HotkeyActions::offByDefault(row.action), row.off);
        EXPECT_EQ(HotkeyActions::onlyWithPendingRequest(row.action), row.pending);
    }
    EXPECT_EQ(HotkeyActions::fromRawValue("tabAgenda"), std::nullopt);
}

// The modifiers are written in the fixed order control, option, shift, command, however they were
// given, so equal combinations have equal texts. The key code comes last, and alone if there are
// no modifiers.
TEST(KeyCombo, storedFormSortsModifiers)
{
    EXPECT_EQ(KeyCombo(18, {M::command, M::option}).stored(), "option+command+18");
    EXPECT_EQ(KeyCombo(4, {M::option, M::control}).stored(), "control+option+4");
    EXPECT_EQ(KeyCombo(49, {M::option}).stored(), "option+49");
    EXPECT_EQ(KeyCombo(49, {}).stored(), "49");
    EXPECT_EQ(KeyCombo(7, {M::command, M::shift, M::option, M::control}).stored(), "control+option+shift+command+7");
}

TEST(KeyCombo, parsingIsStrict)
{
    struct Row {
        std::optional<std::string> text;
        std::optional<KeyCombo> expected;
    };
    // Empty parts and repeated modifiers are tolerated, and so are leading zeros. The last part
    // must be a key code from 0 to 127 in digits alone: a sign, a space or a modifier in that
    // place makes the whole text invalid. 4294967296 is 2 to the 32nd, which would wrap to 0 in a
    // 32-bit integer and pass as a valid key.
    const Row rows[] = {
        {"option+49", KeyCombo(49, {M::option})},
        {"option++49", KeyCombo(49, {M::option})},
        {"+option+49", KeyCombo(49, {M::option})},
        {"option+option+49", KeyCombo(49, {M::option})},
        {"command+option+18", KeyCombo(18, {M::option, M::command})},
        {"49", KeyCombo(49, {})},
        {"option+127", KeyCombo(127, {M::option})},
        {"option+0049", KeyCombo(49, {M::option})},
        {"option+128", std::nullopt},
        {"option+4294967296", std::nullopt},
        {"option+x", std::nullopt},
        {"Option+49", std::nullopt},
        {"alt+49", std::nullopt},
        {"option+-1", std::nullopt},
        {"option+ 49", std::nullopt},
        {"49+option", std::nullopt},
        {"option", std::nullopt},
        {"+++", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.value_or("<none>"));
        EXPECT_EQ(KeyCombo::fromStored(row.text), row.expected);
    }
    // What stored() writes, fromStored() must read back unchanged, or a saved default would turn
    // into another combination.
    for (auto action : HotkeyActions::allCases) {
        const auto combo = HotkeyActions::defaultCombo(action);
        EXPECT_EQ(KeyCombo::fromStored(combo.stored()), combo);
    }
}

TEST(KeyCombo, displayForms)
{
    struct Row {
        KeyCombo combo;
        const char* shown;
    };
    // Modifiers appear as Ctrl, Alt, Shift, Super whatever their order in the braces. A code
    // without a name is shown as # and its number, as with 200 and 10, while code 0 is a real key
    // and shows as A.
    const Row rows[] = {
        {{53, {M::control}}, "Ctrl+ESC"},
        {{49, {M::option}}, "Alt+Espaço"},
        {{200, {M::command}}, "Super+#200"},
        {{49, {}}, "Espaço"},
        {{0, {M::command, M::shift, M::option, M::control}}, "Ctrl+Alt+Shift+Super+A"},
        {{36, {M::command}}, "Super+↩"},
        {{109, {M::option}}, "Alt+F10"},
        {{50, {M::control}}, "Ctrl+`"},
        {{42, {M::control}}, "Ctrl+\\"},
        {{10, {M::control}}, "Ctrl+#10"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(row.combo.display(), row.shown);
    }
    // The label of the space key is an argument of display(), with "Espaço" as the default. That
    // is why the name table, checked below, has no entry for it.
    EXPECT_EQ(KeyCombo(49, {M::shift}).display("space"), "Shift+space");
    EXPECT_EQ(KeyCombo::names().size(), 67u);
    EXPECT_EQ(KeyCombo::names().count(KeyCombo::space), 0u);
}

TEST(HotkeyValidation, problemsInOrder)
{
    using namespace HotkeyValidation;
    // Approve holds option+16 here. The same combination is a conflict for another action but not
    // for approve itself, so saving an unchanged key raises no problem.
    const std::map<A, KeyCombo> current = {{A::approve, KeyCombo(16, {M::option})}};
    struct Row {
        KeyCombo combo;
        A action;
        std::optional<Problem> expected;
    };
    // Shift alone does not count as a modifier, since shift and a key is ordinary typing. Reserved
    // combinations match on the exact set of modifiers: option+command+49 is taken, but the same
    // with shift added is free, as is option+command+18 next to the reserved control+18.
    const Row rows[] = {
        {{49, {M::shift}}, A::toggleIsland, NeedsModifier{}},
        {{49, {}}, A::toggleIsland, NeedsModifier{}},
        {{49, {M::command}}, A::toggleIsland, Reserved{"busca do sistema"}},
        {{49, {M::control}}, A::toggleIsland, Reserved{"trocar a fonte de entrada"}},
        {{49, {M::option, M::command}}, A::toggleIsland, Reserved{"busca de arquivos"}},
        {{49, {M::option, M::command, M::shift}}, A::toggleIsland, std::nullopt},
        {{48, {M::command}}, A::dictate, Reserved{"trocar de app"}},
        {{4, {M::command}}, A::dictate, Reserved{"ocultar o app"}},
        {{18, {M::control}}, A::tabHome, Reserved{"trocar de espaço"}},
        {{26, {M::control}}, A::tabHome, Reserved{"trocar de espaço"}},
        {{18, {M::option, M::command}}, A::tabHome, std::nullopt},
        {{16, {M::option}}, A::toggleIsland, Conflict{A::approve}},
        {{16, {M::option}}, A::approve, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.combo.stored());
        EXPECT_EQ(problem(row.combo, row.action, current), row.expected);
    }
    EXPECT_EQ(reserved().size(), 14u);
}

TEST(HotkeyValidation, messages)
{
    using namespace HotkeyValidation;
    EXPECT_EQ(message(Reserved{"busca do sistema"}), "Esse atalho já é do sistema (busca do sistema).");
    // The conflict message uses the title of the action that holds the key, the same text that the
    // table of actions lists.
    EXPECT_EQ(message(Conflict{A::toggleIsland}), "Já usado em \"Abrir e fechar a ilha\".");
    EXPECT_EQ(message(NeedsModifier{}), "Use Super, Alt ou Ctrl junto (sem eles, o atalho pegaria o que você digita).");
}

TEST(HotkeyValidation, effectiveCombinations)
{
    struct Row {
        const char* name;
        std::map<A, std::optional<std::string>> stored;
        std::map<A, std::string> expected;
    };
    // Actions that are off by default are missing here: without a stored text they have no
    // combination at all.
    const std::map<A, std::string> defaults = {
        {A::toggleIsland, "Ctrl+Alt+Espaço"}, {A::approve, "Alt+Y"}, {A::deny, "Alt+N"}};
    // A stored text has three outcomes besides a valid combination. Missing gives the default of
    // an action that is on by default, empty switches the action off, and unparsable gives the
    // default even to an action that is normally off. A valid text that is reserved or lacks a
    // modifier is dropped and not replaced by the default, so the row with three of them ends up
    // empty.
    const Row rows[] = {
        {"nothing stored", {}, defaults},
        {"stored nothing counts as missing", {{A::toggleIsland, std::nullopt}}, defaults},
        {"empty text switches off", {{A::toggleIsland, ""}}, {{A::approve, "Alt+Y"}, {A::deny, "Alt+N"}}},
        {"unparsable text gives the default, also when off by default",
         {{A::tabHome, "garbage"}},
         {{A::toggleIsland, "Ctrl+Alt+Espaço"},
          {A::approve, "Alt+Y"},
          {A::deny, "Alt+N"},
          {A::tabHome, "Alt+Super+1"}}},
        // Alt+Space, the default once, is the window menu of most desktops: one stored stays the user's choice.
        {"a stored combination stays, the former default too",
         {{A::toggleIsland, "option+49"}},
         {{A::toggleIsland, "Alt+Espaço"}, {A::approve, "Alt+Y"}, {A::deny, "Alt+N"}}},
        {"a reassigned combination leaves the later action without one",
         {{A::toggleIsland, "option+16"}},
         {{A::toggleIsland, "Alt+Y"}, {A::deny, "Alt+N"}}},
        {"the earlier action keeps a shared combination", {{A::dictate, "control+option+49"}}, defaults},
        {"reserved and modifier-less combinations never enter",
         {{A::toggleIsland, "command+49"}, {A::approve, "shift+49"}, {A::deny, "49"}},
         {}},
        {"switched on by the user",
         {{A::hideIsland, "control+option+4"}, {A::tabShortcuts, "option+command+26"}},
         {{A::toggleIsland, "Ctrl+Alt+Espaço"},
          {A::approve, "Alt+Y"},
          {A::deny, "Alt+N"},
          {A::hideIsland, "Ctrl+Alt+H"},
          {A::tabShortcuts, "Alt+Super+7"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Actions claim their combinations in order. With option+16 stored for toggleIsland,
        // approve finds its default Alt+Y taken and ends up with none. Dictate comes after
        // toggleIsland, so it loses control+option+49 to that action's default.
        EXPECT_EQ(displays(HotkeyValidation::effective(row.stored)), row.expected);
    }
}

TEST(HotkeyApproval, fitsAtAGlance)
{
    struct Row {
        const char* name;
        std::string detail;
        bool fits;
    };
    // Fifty characters fill exactly one row, and a text fits if it needs at most three rows.
    const std::string fifty(50, 'a');
    // Each line is rounded up to whole rows: 180 characters take 4, 150 take 3, and 51 take 2,
    // which leaves room for one more line. Empty lines count too, so two line feeds make 3 rows
    // and a line feed at the end adds one. The lines of 60, 60 and 59 take two rows each, six in
    // all. An empty text never fits, as there is nothing to judge.
    const Row rows[] = {
        {"empty", "", false},
        {"short", "rm -rf build", true},
        {"180 on one line takes 4 rows", std::string(180, 'a'), false},
        {"150 on one line", std::string(150, 'a'), true},
        {"three lines of 50", fifty + "\n" + fifty + "\n" + fifty, true},
        {"four short lines", "a\nb\nc\nd", false},
        {"a trailing line feed adds a row", "a\nb\nc\n", false},
        {"empty lines take a row", "\n\n", true},
        {"51 takes two rows", std::string(51, 'a') + "\nb", true},
        {"51 then two more lines", std::string(51, 'a') + "\nb\nc", false},
        {"181 characters", std::string(60, 'a') + "\n" + std::string(60, 'a') + "\n" + std::string(59, 'a'), false},
        // 150 accented letters written with combining marks count as 150 characters.
        {"graphemes, not bytes",
         [] {
             std::string s;
             // Each letter is an e and a combining acute accent, 3 bytes in UTF-8. Counting bytes
             // would give 450 and 9 rows, and counting code points 300 and 6 rows; both would
             // wrongly reject the text.
             for (int i = 0; i < 150; ++i) s += "e\xCC\x81";
             return s;
         }(),
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HotkeyApproval::fitsAtAGlance(row.detail), row.fits);
    }
}

TEST(HotkeyApproval, firstPressShowsTheRequestAndALaterOneAnswersIt)
{
    using namespace HotkeyApproval;
    const Date shown{};
    // 200 characters need four rows, one more than fits at a glance.
    const std::string longDetail(200, 'x');
    struct Row {
        const char* name;
        std::optional<std::string> pending, shownID;
        std::optional<Date> since;
        double after;
        bool allowing;
        std::string detail;
        bool concealed;
        Step expected;
    };
    // An answer needs this very request on screen for at least 0.6 s, so that a press meant for
    // something else cannot answer a request the user has just been shown. Approving also needs a
    // detail that fits at a glance; denying does not, because refusing an unread request does no
    // harm. A concealed request gets Nothing, although all other conditions hold in that row.
    const Row rows[] = {
        {"no request", std::nullopt, "r1", shown, 5, true, "ok", false, Nothing{}},
        {"concealed", "r1", "r1", shown, 5, true, "ok", true, Nothing{}},
        {"another request on screen", "r1", "r2", shown, 5, true, "ok", false, ShowRequest{}},
        {"nothing on screen", "r1", std::nullopt, shown, 5, true, "ok", false, ShowRequest{}},
        {"no time shown", "r1", "r1", std::nullopt, 5, true, "ok", false, ShowRequest{}},
        {"shown 0.59 s ago", "r1", "r1", shown, 0.59, true, "ok", false, ShowRequest{}},
        {"shown 0.6 s ago", "r1", "r1", shown, 0.6, true, "ok", false, Answer{"r1"}},
        {"approve of a long detail", "r1", "r1", shown, 5, true, longDetail, false, ShowRequest{}},
        {"deny of a long detail", "r1", "r1", shown, 5, false, longDetail, false, Answer{"r1"}},
        {"approve of an empty detail", "r1", "r1", shown, 5, true, "", false, ShowRequest{}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The time of the press is passed in, so 0.59 and 0.6 test both sides of the limit without
        // waiting.
        EXPECT_EQ(step(row.pending, row.shownID, row.since, shown + row.after, row.allowing, row.detail, row.concealed),
                  row.expected);
    }
}

TEST(KeyboardNav, keysToActions)
{
    using namespace KeyboardNav;
    struct Row {
        std::uint16_t code;
        bool command;
        std::optional<Action> expected;
    };
    // Closing and the arrows work with or without command, but preferences and the tab numbers
    // need it, so a bare digit or comma is left alone. The codes do not rise with the digits: 23
    // is tab 5 and 22 is tab 6, so a tab number cannot be computed from its code.
    const Row rows[] = {
        {53, false, Close{}},      {53, true, Close{}},       {123, false, PreviousTab{}}, {124, true, NextTab{}},
        {43, true, Preferences{}}, {43, false, std::nullopt}, {18, true, Tab{1}},          {23, true, Tab{5}},
        {22, true, Tab{6}},        {25, true, Tab{9}},        {18, false, std::nullopt},   {29, true, std::nullopt},
        {0, true, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.code << (row.command ? " with command" : ""));
        EXPECT_EQ(action(row.code, row.command), row.expected);
    }
}

TEST(KeyboardNav, targetTabs)
{
    using namespace KeyboardNav;
    const std::vector<T> visible = {T::home, T::tray, T::timer};
    struct Row {
        const char* name;
        Action action;
        T current;
        std::optional<T> expected;
    };
    // Tab numbers count from 1 among the visible tabs, so Tab{2} is the tray here, while 0 and 4
    // lead nowhere. The moves stop at both ends instead of wrapping, and from a hidden tab either
    // direction leads to the first visible one. Close and Preferences are not moves and have no
    // target.
    const Row rows[] = {
        {"next from the last", NextTab{}, T::timer, std::nullopt},
        {"next", NextTab{}, T::home, T::tray},
        {"previous from the first", PreviousTab{}, T::home, std::nullopt},
        {"previous from a hidden tab", PreviousTab{}, T::clipboard, T::home},
        {"next from a hidden tab", NextTab{}, T::clipboard, T::home},
        {"second", Tab{2}, T::timer, T::tray},
        {"beyond the count", Tab{4}, T::home, std::nullopt},
        {"zero", Tab{0}, T::home, std::nullopt},
        {"close", Close{}, T::home, std::nullopt},
        {"preferences", Preferences{}, T::home, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tab(row.action, row.current, visible), row.expected);
    }
    // With no visible tabs there is no first one to fall back to, so the answer must be empty
    // rather than a read from an empty list.
    EXPECT_EQ(tab(NextTab{}, T::home, std::vector<T>{}), std::nullopt);
}
