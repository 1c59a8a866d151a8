/*
 * Checks the decisions behind the shortcuts page without drawing anything: how many tiles there
 * are, which content and footer appear, and what each tile or menu entry says. The functions take
 * plain values and return plain values, so each case is a table row or a single call. Tile count
 * links two of them, since the footer hint depends on it. The stay-awake cases pass a fixed time,
 * because a tile is lit only while its mode is still running.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutsTab.h"
#include "SkerrowKit/Features/Shortcuts/ShortcutTile.h"
#include "SkerrowKit/Features/Shortcuts/StayAwakeMenu.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

const Date now{1700000000};
// Must match the footer text character for character, including the middle dots.
const std::string hint = "Clique abre · arraste um app, pasta ou link para cá para adicionar · botão direito remove";

// Builds an item from any raw action text, known or not; the fixed name "Nome" shows up wherever a
// result falls back to the stored name.
ShortcutItem action(std::string raw) { return {.kind = ShortcutItem::Kind::action, .name = "Nome", .action = raw}; }

}  // namespace

TEST(ShortcutsTab, theGridHoldsTheToolsTheItemsAndTheAddTileUntilTheTeleprompterMovesBelow)
{
    const struct {
        std::size_t items;
        bool mirror;
        bool prompterBelow;
        int tiles;
    } rows[] = {
        {0, true, false, 5},  // stay-awake, mirror, teleprompter, region watch, add
        {0, false, false, 4},  {3, true, false, 8},  // the eighth tile starts the second row
        {10, true, false, 15},  // 10 + 3 + 1 = 14 still fits
        {11, true, true, 15},  {11, false, false, 15}, {12, false, true, 15},
        {13, true, true, 17},  {14, true, true, 17},  // full: no add tile; stay-awake, mirror, region watch and fourteen items
    };
    // The teleprompter stays in the grid while everything else makes at most 14 tiles. With 11
    // items and the mirror that is 11 + 3 + 1 = 15, so it moves below; without the mirror it is
    // 14, and the teleprompter becomes the fifteenth.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.items << " items, mirror " << row.mirror);
        EXPECT_EQ(ShortcutsTab::prompterInFooter(row.items, row.mirror), row.prompterBelow);
        // The last argument says the list is full, which removes the add tile: 14 + 3 gives 17,
        // the same count as 13 + 3 + 1.
        EXPECT_EQ(ShortcutsTab::tileCount(row.items, row.mirror, row.items == 14), row.tiles);
    }
}

TEST(ShortcutsTab, theFirstOpenToolTakesThePageElseTheGridOrTheEmptyState)
{
    using Content = ShortcutsTab::Content;
    // The order of precedence is teleprompter, mirror, region watch. With all three open the
    // teleprompter wins, and each following call removes the previous winner.
    EXPECT_EQ(ShortcutsTab::content(true, true, false, true, 3), Content::prompter);
    EXPECT_EQ(ShortcutsTab::content(false, true, false, true, 3), Content::mirror);
    EXPECT_EQ(ShortcutsTab::content(false, true, true, true, 3), Content::watch) << "a hidden mirror never shows";
    EXPECT_EQ(ShortcutsTab::content(false, false, false, false, 0), Content::grid) << "the mirror shown: the grid";
    // The empty state needs both no items and a hidden mirror; one item is enough to bring the
    // grid back on the next line.
    EXPECT_EQ(ShortcutsTab::content(false, false, true, false, 0), Content::empty);
    EXPECT_EQ(ShortcutsTab::content(false, false, true, false, 1), Content::grid);
}

TEST(ShortcutsTab, theFooterShowsTheErrorThenTheWatchThenTheHintWhileOneRowHoldsEverything)
{
    using Footer = ShortcutsTab::Footer;
    // Seven tiles still leave room for the hint, and the eighth removes it. An error or a watch
    // message is shown at either size, with the flag set to true.
    EXPECT_EQ(ShortcutsTab::footer(std::nullopt, std::nullopt, 7), (Footer{hint, false}));
    EXPECT_EQ(ShortcutsTab::footer(std::nullopt, std::nullopt, 8), std::nullopt);
    EXPECT_EQ(ShortcutsTab::footer("falhou", "mudou", 8), (Footer{"falhou", true}));
    EXPECT_EQ(ShortcutsTab::footer(std::nullopt, "mudou", 12), (Footer{"mudou", true}));
}

TEST(ShortcutTile, eachKindShowsItsPictureOrItsGlyph)
{
    using Kind = ShortcutItem::Kind;
    const ShortcutItem shortcut{.kind = Kind::macShortcut, .name = "Foco", .shortcutName = "Foco"};
    const ShortcutItem mail{.kind = Kind::address, .name = "a", .address = "mailto:a@b.com"};
    const ShortcutItem upperMail{.kind = Kind::address, .name = "a", .address = "MAILTO:a@b.com"};
    const ShortcutItem web{.kind = Kind::address, .name = "site", .address = "https://exemplo.com"};
    const ShortcutItem folder{.kind = Kind::folder, .name = "Projetos", .path = "/tmp/Projetos"};
    // The picture flag tells whether an image is at hand, and an empty glyph means that the image
    // is shown instead. A Mac shortcut keeps its glyph even with an image, while a folder without
    // one gets the warning triangle.
    const struct {
        ShortcutItem item;
        bool picture, on;
        std::optional<ShortcutGlyph> glyph;
    } rows[] = {
        {shortcut, true, false, ShortcutGlyph{"square.stack.3d.up.fill"}},
        {mail, false, false, ShortcutGlyph{"envelope.fill"}},
        {upperMail, false, false, ShortcutGlyph{"link"}},
        {web, false, false, ShortcutGlyph{"link"}},
        {{.kind = Kind::address, .name = "z", .address = "zoommtg://x"}, true, false, std::nullopt},
        {action("keepAwakeHour"), false, false, ShortcutGlyph{"hourglass.tophalf.filled"}},
        {action("keepAwakeHour"), false, true, ShortcutGlyph{"hourglass.tophalf.filled.fill", true}},
        {action("keepAwakeForever"), false, true, ShortcutGlyph{"infinity.fill", true}},
        {action("teleport"), false, false, ShortcutGlyph{"questionmark.circle"}},
        {folder, true, false, std::nullopt},
        {folder, false, false, ShortcutGlyph{"exclamationmark.triangle", false, true}},
    };
    // The mail glyph depends on a lower-case "mailto:", so the upper-case address falls through to
    // the plain link glyph.
    for (const auto& row : rows) {
        // Names a failing row by its address, else its action, else its name, as several rows
        // share a kind.
        SCOPED_TRACE(row.item.address.value_or(row.item.action.value_or(row.item.name)));
        EXPECT_EQ(ShortcutTile::glyph(row.item, row.picture, row.on), row.glyph);
    }
}

TEST(ShortcutTile, titlesHelpAndTheOnStateOfReadyActions)
{
    EXPECT_EQ(ShortcutTile::title(action("keepAwakeTwoHours")), "Acordado 2 h");
    EXPECT_EQ(ShortcutTile::title(action("teleport")), "Nome") << "an unknown action keeps its stored name";
    EXPECT_EQ(ShortcutTile::help({.kind = ShortcutItem::Kind::macShortcut, .name = "Foco", .shortcutName = "Foco"}),
              "Roda o atalho \"Foco\"");
    EXPECT_EQ(ShortcutTile::help({.kind = ShortcutItem::Kind::file, .name = "n", .path = "/tmp/n"}), "/tmp/n");
    // An action has no path or shortcut name to describe, so its help is the stored name.
    EXPECT_EQ(ShortcutTile::help(action("siri")), "Nome");

    // Ends 3600 seconds after now; the checks below vary one input at a time around this mode.
    const auto hour = StayAwakeMode::hoursFrom(1, now);
    EXPECT_TRUE(ShortcutTile::isOn(action("keepAwakeHour"), hour, now, true));
    EXPECT_FALSE(ShortcutTile::isOn(action("keepAwakeHour"), hour, now, false)) << "not while nothing is held";
    EXPECT_FALSE(ShortcutTile::isOn(action("keepAwakeHour"), hour, hour.end, true)) << "over at its end";
    EXPECT_FALSE(ShortcutTile::isOn(action("keepAwakeTwoHours"), hour, now, true));
    // Siri has no on state, so even a mode that runs forever does not light it.
    EXPECT_FALSE(ShortcutTile::isOn(action("siri"), StayAwakeMode::forever_(), now, true));
    EXPECT_EQ(ShortcutTile::stateName(action("keepAwakeHour"), true), "Ligado");
    EXPECT_EQ(ShortcutTile::stateName(action("keepAwakeForever"), false), "Desligado");
    // An action that cannot be switched gets an empty state name, not "Desligado".
    EXPECT_EQ(ShortcutTile::stateName(action("siri"), false), "");
}

TEST(StayAwakeMenu, setsWhatIsChosenAndChecksTheStoredModeByKindAndHours)
{
    // Draws the six entries as one string, x for checked, so a stray second check mark would show
    // up too.
    const auto checked = [](const StayAwakeMode& mode) {
        std::string out;
        for (const auto& entry : StayAwakeMenu::entries(mode)) out += entry.checked ? "x" : ".";
        return out;
    };
    // Off checks nothing, although the menu has an entry that sets it.
    EXPECT_EQ(checked(StayAwakeMode::off()), "......");
    EXPECT_EQ(checked(StayAwakeMode::whileAgent()), "x.....");
    EXPECT_EQ(checked(StayAwakeMode::hoursFrom(2, now)), "..x...");
    // The menu compares kind and hours without looking at the time, so three hours stay checked
    // ten seconds after their end.
    EXPECT_EQ(checked(StayAwakeMode::until(now - 10, 3)), "...x..") << "a passed end as stored";
    EXPECT_EQ(checked(StayAwakeMode::until(now + 1800, 0)), "......") << "thirty minutes or a link";
    EXPECT_EQ(checked(StayAwakeMode::forever_()), "....x.");

    EXPECT_EQ(StayAwakeMenu::entries(StayAwakeMode::off())[0].title, "Enquanto um agente trabalha");
    // The index is the entry's place in the menu: 0 agent, 1 to 3 that many hours, 4 forever, 5
    // off. Index 3 gives 3 * 3600 = 10800 seconds.
    EXPECT_EQ(StayAwakeMenu::mode(1, now), StayAwakeMode::until(now + 3600, 1));
    EXPECT_EQ(StayAwakeMenu::mode(3, now), StayAwakeMode::until(now + 10800, 3));
    EXPECT_EQ(StayAwakeMenu::mode(5, now), StayAwakeMode::off());
    // One past the last entry yields no mode at all, which differs from choosing off.
    EXPECT_EQ(StayAwakeMenu::mode(6, now), std::nullopt);
}
