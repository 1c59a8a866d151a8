/*
 * Checks how global hotkeys reach the program on different Linux desktops. The session is detected
 * from environment values, a route is picked from that session and from what the desktop offers,
 * and the route then decides which actions get a key and which help text is shown for the rest.
 * The last test covers the GNOME custom shortcut: the command and accelerator it writes, the list
 * of folders it joins and the preview shown for it. All inputs are passed in as plain values, so
 * no desktop is needed to run the tests.
 */
#include "SkerrowKit/Island/HotkeyRoute.h"
#include "SkerrowKit/Island/DesktopSession.h"
#include "SkerrowKit/Island/GnomeCustomShortcut.h"

#include <gtest/gtest.h>

using namespace skerrow;
using Desktop = DesktopSession::Desktop;

TEST(DesktopSession, readsTheSessionFromItsEnvironment)
{
    struct Case {
        const char* name;
        DesktopSession::Environment environment;
        DesktopSession session;
    };
    // A Wayland display or a session type of "wayland" is enough to count as Wayland; with
    // neither, the session counts as not Wayland. The desktop name is a colon-separated list whose
    // entries are compared whole, so "ubuntu:GNOME" is GNOME but "GNOME-Flashback-X" is not.
    const Case cases[] = {
        {"X11 GNOME", {.sessionType = "x11", .currentDesktop = "GNOME"}, {false, Desktop::gnome}},
        {"GNOME on Wayland",
         {.sessionType = "wayland", .waylandDisplay = "wayland-0", .currentDesktop = "GNOME"},
         {true, Desktop::gnome}},
        {"Ubuntu's names", {.waylandDisplay = "wayland-0", .currentDesktop = "ubuntu:GNOME"}, {true, Desktop::gnome}},
        {"Plasma", {.sessionType = "wayland", .currentDesktop = "KDE"}, {true, Desktop::plasma}},
        // sway names no desktop, but its socket is in every program's environment.
        {"sway", {.waylandDisplay = "wayland-1", .swaySocket = "/run/user/1000/sway-ipc.sock"}, {true, Desktop::sway}},
        {"sway named", {.waylandDisplay = "wayland-1", .currentDesktop = "sway"}, {true, Desktop::sway}},
        {"weston", {.waylandDisplay = "wayland-0", .currentDesktop = "weston"}, {true, Desktop::other}},
        {"nothing said", {}, {false, Desktop::other}},
        {"a name that only contains GNOME", {.currentDesktop = "GNOME-Flashback-X"}, {false, Desktop::other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopSession::detect(c.environment), c.session);
    }
}

TEST(HotkeyRoute, eachSessionTakesWhatItsDesktopOffers)
{
    struct Case {
        const char* name;
        DesktopSession session;
        HotkeyRoutes::Offers offers;
        HotkeyRoute route;
    };
    // With everything on offer, a row shows which offer wins; the rows with fewer offers show what
    // is left to fall back on.
    const HotkeyRoutes::Offers everything{.plasmaService = true, .portalShortcuts = true, .gnomeShortcuts = true};
    // Without Wayland the grabs win over every offer. Plasma prefers its own service and then the
    // portal; GNOME prefers the portal and then its settings. An offer that belongs to another
    // desktop is ignored, so sway gets no route from the Plasma service or the GNOME schemas.
    const Case cases[] = {
        {"X11, whatever runs", {false, Desktop::gnome}, everything, HotkeyRoute::x11Grabs},
        {"Plasma with its service", {true, Desktop::plasma}, everything, HotkeyRoute::plasmaShortcuts},
        {"Plasma without it", {true, Desktop::plasma}, {.gnomeShortcuts = true}, HotkeyRoute::none},
        {"Plasma's portal without its service",
         {true, Desktop::plasma},
         {.portalShortcuts = true},
         HotkeyRoute::portalShortcuts},
        {"a GNOME whose portal has them", {true, Desktop::gnome}, everything, HotkeyRoute::portalShortcuts},
        {"GNOME 43 with its schemas", {true, Desktop::gnome}, {.gnomeShortcuts = true}, HotkeyRoute::gnomeSettings},
        {"GNOME without them", {true, Desktop::gnome}, {.plasmaService = true}, HotkeyRoute::none},
        {"sway", {true, Desktop::sway}, {.plasmaService = true, .gnomeShortcuts = true}, HotkeyRoute::none},
        {"another Wayland desktop with the portal's", {true, Desktop::other}, everything, HotkeyRoute::portalShortcuts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HotkeyRoutes::pick(c.session, c.offers), c.route);
    }
    // Which keys each route takes: the answering keys only where they are given back at once.
    for (const auto action : HotkeyActions::allCases) {
        SCOPED_TRACE(std::string(HotkeyActions::rawValue(action)));
        // Approve and deny are plain Alt+letter keys by default, so holding them all the time
        // would take them from the other apps.
        const bool answering = action == HotkeyAction::approve || action == HotkeyAction::deny;
        EXPECT_TRUE(HotkeyRoutes::serves(HotkeyRoute::x11Grabs, action));
        EXPECT_TRUE(HotkeyRoutes::serves(HotkeyRoute::plasmaShortcuts, action));
        EXPECT_EQ(HotkeyRoutes::serves(HotkeyRoute::portalShortcuts, action), !answering);
        EXPECT_FALSE(HotkeyRoutes::serves(HotkeyRoute::gnomeSettings, action));
        EXPECT_FALSE(HotkeyRoutes::serves(HotkeyRoute::none, action));
    }
}

TEST(HotkeyRoute, aKeyTheProgramCannotTakeSaysWhatTheDesktopCanDoInstead)
{
    const KeyCombo toggle(KeyCombo::space, {KeyCombo::Modifier::control, KeyCombo::Modifier::option});
    const KeyCombo tray(19, {KeyCombo::Modifier::option, KeyCombo::Modifier::command});
    const auto help = [](HotkeyRoute route, Desktop desktop, HotkeyAction action, const std::optional<KeyCombo>& combo,
                         const char* key) { return HotkeyRoutes::unservedHelp(route, desktop, action, combo, key); };

    EXPECT_EQ(help(HotkeyRoute::none, Desktop::sway, HotkeyAction::toggleIsland, toggle, "space"),
              "O sway não entrega teclas de outros apps ao Brimlet: ponha na configuração do sway a linha bindsym "
              "Ctrl+Mod1+space exec brimlet 'brimlet://toggle'.");
    EXPECT_NE(help(HotkeyRoute::none, Desktop::sway, HotkeyAction::tabTray, tray, "2")
                  .find("bindsym Mod1+Mod4+2 exec brimlet 'brimlet://open?tab=tray'"),
              std::string::npos);
    EXPECT_NE(help(HotkeyRoute::gnomeSettings, Desktop::gnome, HotkeyAction::tabTray, tray, "2")
                  .find("configurações do GNOME (Teclado › Atalhos personalizados) com o comando brimlet "
                        "'brimlet://open?tab=tray'"),
              std::string::npos);
    // An unknown desktop has no known place for shortcuts, so the text gives just the command to
    // run.
    EXPECT_NE(help(HotkeyRoute::none, Desktop::other, HotkeyAction::toggleIsland, toggle, "space")
                  .find("rode brimlet 'brimlet://toggle'"),
              std::string::npos);
    // No link answers a request: the island's buttons are the way, on every desktop.
    for (const auto action : {HotkeyAction::approve, HotkeyAction::deny}) {
        for (const auto desktop : {Desktop::gnome, Desktop::sway}) {
            const auto text = help(HotkeyRoute::none, desktop, action, toggle, "y");
            EXPECT_NE(text.find("“Permitir” e “Negar” na ilha"), std::string::npos) << text;
            // A link in this text would suggest that a request can be answered by a command, so
            // its absence is checked as well as the mention of the buttons.
            EXPECT_EQ(text.find("brimlet://"), std::string::npos) << text;
        }
    }
    // A key turned off names no combination.
    EXPECT_NE(help(HotkeyRoute::none, Desktop::sway, HotkeyAction::tabTimer, std::nullopt, "")
                  .find("bindsym <atalho> exec brimlet 'brimlet://open?tab=timer'"),
              std::string::npos);
    // Hiding has no link, so even on sway the help falls back to a general sentence instead of a
    // bindsym line with an empty command.
    EXPECT_EQ(HotkeyRoutes::link(HotkeyAction::hideIsland), "");
    EXPECT_EQ(help(HotkeyRoute::none, Desktop::sway, HotkeyAction::hideIsland, toggle, "h"),
              "Nesta sessão Wayland, o Brimlet não recebe esta tecla de outros apps.");
    // Where the keys arrive there is nothing to explain, and the note is empty. With the second
    // argument set, the GNOME note also says that requests are answered on the island.
    EXPECT_TRUE(HotkeyRoutes::sessionNote(HotkeyRoute::x11Grabs, false).empty());
    EXPECT_TRUE(HotkeyRoutes::sessionNote(HotkeyRoute::plasmaShortcuts, false).empty());
    EXPECT_NE(HotkeyRoutes::sessionNote(HotkeyRoute::gnomeSettings, false)
                  .sentence.find("é criado nas configurações do GNOME"),
              std::string::npos);
    EXPECT_NE(
        HotkeyRoutes::sessionNote(HotkeyRoute::gnomeSettings, true).sentence.find("os pedidos se respondem na ilha"),
        std::string::npos);
    EXPECT_NE(HotkeyRoutes::sessionNote(HotkeyRoute::none, false).sentence.find("não chegam ao Brimlet"),
              std::string::npos);
}

TEST(GnomeCustomShortcut, writesOneFolderOfItsOwnAndShowsExactlyThat)
{
    const KeyCombo combo(KeyCombo::space, {KeyCombo::Modifier::control, KeyCombo::Modifier::option});
    const auto shortcut = GnomeCustomShortcut::forToggle("/usr/bin/brimlet", combo, "space");
    // A path made of plain characters stays unquoted, and the link follows it as the single
    // argument.
    EXPECT_EQ(shortcut.command, "/usr/bin/brimlet brimlet://toggle");
    EXPECT_EQ(shortcut.binding, "<Control><Alt>space");
    // Accelerators use GTK names in angle brackets: option becomes <Alt> and command becomes
    // <Super>, followed by the key name passed in.
    EXPECT_EQ(
        GnomeCustomShortcut::accelerator(KeyCombo(16, {KeyCombo::Modifier::shift, KeyCombo::Modifier::command}), "y"),
        "<Shift><Super>y");
    // A program in a folder with a space or a quote is one word to GLib's parser.
    EXPECT_EQ(GnomeCustomShortcut::forToggle("/home/ana/meu build/it's/brimlet", combo, "space").command,
              "'/home/ana/meu build/it'\\''s/brimlet' brimlet://toggle");

    const std::string folder(GnomeCustomShortcut::folder);
    // The list is shared with the user's own shortcuts, so adding must keep their entries and
    // their order, and removing must take out our folder alone.
    const std::vector<std::string> theirs = {
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/"};
    const auto with = GnomeCustomShortcut::listWithOurs(theirs);
    EXPECT_EQ(with, (std::vector<std::string>{theirs.front(), folder}));
    // Adding twice must not list the folder twice, and removing it when it is absent must change
    // nothing, so both calls can be repeated.
    EXPECT_EQ(GnomeCustomShortcut::listWithOurs(with), with);
    EXPECT_EQ(GnomeCustomShortcut::listWithoutOurs(with), theirs);
    EXPECT_EQ(GnomeCustomShortcut::listWithoutOurs(theirs), theirs);

    // The preview names each setting that is written: first the folder added to the shared list,
    // then the name, command and binding under the schema with that folder as its path. Change the
    // written values and this text together, or the user agrees to something else than what
    // happens.
    EXPECT_EQ(shortcut.preview(), "org.gnome.settings-daemon.plugins.media-keys custom-keybindings: + '" + folder +
                                      "'\n\n"
                                      "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:" +
                                      folder + " name 'Brimlet: abrir e fechar a ilha'\n" +
                                      "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:" + folder +
                                      " command '/usr/bin/brimlet brimlet://toggle'\n" +
                                      "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:" + folder +
                                      " binding '<Control><Alt>space'\n");
}
