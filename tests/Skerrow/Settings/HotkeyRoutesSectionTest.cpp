// The hotkeys section on the routes of Wayland sessions: GNOME's own settings read and written through GIO's
// keyfile backend in the temporary home (what dconf holds in a session), and a desktop with no route at all.
#include "Skerrow/Keys/HotkeyService.h"
#include "Skerrow/Platform/AppNotifications.h"
#include "Skerrow/Platform/GnomeShortcutSettings.h"
#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Settings/HotkeysSectionModel.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;
using Desktop = DesktopSession::Desktop;

namespace {

// The members are declared in the order they need each other. `store` takes its path from `home`,
// and `section` takes `store`, `notifications` and a pointer to `service`, so `section` is built
// last and destroyed first. The desktop and route are passed in, so the result does not depend on
// the session the tests run in.
struct Section {
    explicit Section(Desktop desktop, HotkeyRoute route)
        : service(DesktopKeys{.session = {true, desktop}, .route = route, .grabs = std::make_shared<NoKeyGrabs>()}),
          section(store, notifications, &service)
    {
    }

    // The rows are read again at each call, so a test has to call this anew after a change. An
    // action with no row records a failure and gives an empty map; the lookups that follow then
    // compare against an invalid value and the test runs on.
    QVariantMap row(const char* action) const
    {
        for (const QVariant& row : section.rows()) {
            if (row.toMap().value("action") == action) return row.toMap();
        }
        ADD_FAILURE() << "no row " << action;
        return {};
    }

    TempHome home;
    PreferencesStore store{(home.configFolder() / "preferences.json").string()};
    AppNotifications notifications;
    HotkeyService service;
    HotkeysSectionModel section;
};

// `option` is the Alt key here: the same combination reads `<Control><Alt>space` in GNOME's
// settings and `Ctrl+Mod1+space` in sway's configuration line.
const KeyCombo toggle(KeyCombo::space, {KeyCombo::Modifier::control, KeyCombo::Modifier::option});

}  // namespace

TEST(HotkeyRoutesSection, gnomesShortcutIsShownWrittenAsShownAndGoesWithTheKey)
{
    // Set before GNOME's settings are first opened, because GIO reads this variable when it picks
    // its default backend and then keeps that choice for the process.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    Section keys(Desktop::gnome, HotkeyRoute::gnomeSettings);
    ASSERT_TRUE(GnomeShortcutSettings::available()) << "gnome-settings-daemon-common's schemas are missing";
    EXPECT_EQ(keys.row("toggleIsland").value("desktopAction"), "create");
    EXPECT_EQ(keys.row("toggleIsland").value("desktopActionTitle"), "Criar no GNOME");
    // The route alone is not enough: until the shortcut is written, the combination does not count
    // as working.
    EXPECT_FALSE(keys.service.works(HotkeyAction::toggleIsland, toggle));
    EXPECT_FALSE(keys.service.keysNote().empty()) << "the checklist says the main key needs GNOME's settings";
    EXPECT_TRUE(keys.row("approve").value("help").toString().contains("“Permitir” e “Negar” na ilha"));
    EXPECT_EQ(keys.row("approve").value("desktopAction"), "");

    // What is shown is what is written, the running program named by its path.
    const QString preview = keys.section.desktopPreview();
    // The running program is the test's own executable, so the expected path is asked of Qt and
    // not spelled out.
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    EXPECT_TRUE(preview.contains(QString::fromStdString(program + " brimlet://toggle"))) << preview.toStdString();
    keys.section.writeDesktopShortcut();
    // A new `GnomeShortcutSettings` reads the shortcut back from the backend, so this checks what
    // was stored and not what the section remembers. The assertion is fatal because `written` is
    // dereferenced below.
    const auto written = GnomeShortcutSettings().ours();
    ASSERT_TRUE(written);
    EXPECT_EQ(QString::fromStdString(written->preview()), preview);
    EXPECT_EQ(written->binding, "<Control><Alt>space");
    EXPECT_TRUE(keys.service.works(HotkeyAction::toggleIsland, toggle));
    EXPECT_NE(keys.service.keysNote().sentence.find("só o atalho criado nas configurações do GNOME"), std::string::npos)
        << "the answering keys still do not work";
    EXPECT_EQ(keys.row("toggleIsland").value("desktopAction"), "remove");
    EXPECT_EQ(keys.row("toggleIsland").value("help"),
              "Nas configurações do GNOME (Teclado › Atalhos personalizados): funciona em qualquer app.");

    // Another combination recorded here: GNOME still has the old one, and the row says so.
    keys.section.start("toggleIsland");
    // Recording changes Brimlet's own key to Control+Command+space and leaves GNOME's
    // `<Control><Alt>space` alone. The two now differ, so the action goes from "remove" to
    // "update", and the new combination does not work until it is written.
    keys.section.keyPressed(KeyCombo::space, {KeyCombo::Modifier::control, KeyCombo::Modifier::command});
    EXPECT_EQ(keys.row("toggleIsland").value("desktopAction"), "update");
    EXPECT_TRUE(keys.row("toggleIsland").value("help").toString().contains("<Control><Alt>space"));
    EXPECT_FALSE(
        keys.service.works(HotkeyAction::toggleIsland,
                           KeyCombo(KeyCombo::space, {KeyCombo::Modifier::control, KeyCombo::Modifier::command})));

    keys.section.turnOff("toggleIsland");
    // The shortcut goes although its binding still differs from the recorded combination, so
    // removal does not depend on the two matching.
    EXPECT_EQ(GnomeShortcutSettings().ours(), std::nullopt) << "the shortcut goes with the key";
    EXPECT_EQ(keys.row("toggleIsland").value("desktopAction"), "");
    qunsetenv("GSETTINGS_BACKEND");
}

TEST(HotkeyRoutesSection, whereNoRouteServesEveryRowSaysWhatTheDesktopDoesInstead)
{
    Section keys(Desktop::sway, HotkeyRoute::none);
    EXPECT_EQ(keys.row("toggleIsland").value("help"),
              "O sway não entrega teclas de outros apps ao Brimlet: ponha na configuração do sway a linha bindsym "
              "Ctrl+Mod1+space exec brimlet 'brimlet://toggle'.");
    // The other rows are checked by what they must not promise: no claim to work in any app, and
    // no button for a shortcut this desktop has no route for.
    for (const QVariant& row : keys.section.rows()) {
        EXPECT_NE(row.toMap().value("help"), "Funciona em qualquer app.")
            << row.toMap().value("action").toString().toStdString();
        EXPECT_EQ(row.toMap().value("desktopAction"), "");
    }
    EXPECT_FALSE(keys.service.works(HotkeyAction::toggleIsland, toggle));
    EXPECT_FALSE(keys.service.keysNote().empty());
    EXPECT_FALSE(keys.service.writeDesktopShortcut(toggle)) << "nothing is written off GNOME's route";
}
