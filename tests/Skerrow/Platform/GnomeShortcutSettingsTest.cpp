/*
 * Runs the shortcut settings against a keyfile in a temporary home that already lists one custom
 * keybinding of the user's. A write, a repeated write and a removal follow on the same object and
 * file, so their order matters. After each step the raw file is read too, because the object's own
 * answer could hide what became of the other entry.
 */
#include "Skerrow/Platform/GnomeShortcutSettings.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

// GNOME's own schemas, read and written through GIO's keyfile backend, which keeps them in a file of the
// temporary home: what dconf would hold in a session.
TEST(GnomeShortcutSettings, writesOursBesideTheUsersOwnAndTakesOnlyOursOut)
{
    TempHome home;
    // GIO picks its default backend once per process, so this has to be set before any settings
    // object exists.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    ASSERT_TRUE(GnomeShortcutSettings::available()) << "gnome-settings-daemon-common's schemas are missing";
    const fs::path keyfile = home.path() / "config" / "glib-2.0" / "settings" / "keyfile";
    const std::string theirs = "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/";
    writeFile(keyfile, "[org/gnome/settings-daemon/plugins/media-keys]\ncustom-keybindings=['" + theirs + "']\n");

    GnomeShortcutSettings settings;
    EXPECT_EQ(settings.ours(), std::nullopt);
    const GnomeCustomShortcut shortcut{
        .name = "Brimlet: abrir e fechar a ilha",
        .command = "/usr/bin/brimlet brimlet://toggle",
        .binding = "<Control><Alt>space",
    };
    ASSERT_TRUE(settings.write(shortcut));
    EXPECT_EQ(settings.ours(), shortcut);
    const std::string written = readFile(keyfile);
    EXPECT_NE(written.find("custom-keybindings=['" + theirs + "', '" + std::string(GnomeCustomShortcut::folder) + "']"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("binding='<Control><Alt>space'"), std::string::npos) << written;

    // Written twice, it is still one entry.
    ASSERT_TRUE(settings.write(shortcut));
    // The match runs from bracket to bracket, so a second copy of our path would break it.
    EXPECT_NE(readFile(keyfile).find("['" + theirs + "', '" + std::string(GnomeCustomShortcut::folder) + "']"),
              std::string::npos);

    ASSERT_TRUE(settings.remove());
    EXPECT_EQ(settings.ours(), std::nullopt);
    const std::string after = readFile(keyfile);
    EXPECT_NE(after.find("custom-keybindings=['" + theirs + "']"), std::string::npos) << after;
    // Taking our path off the list alone would leave the command behind in its own group.
    EXPECT_EQ(after.find("brimlet://toggle"), std::string::npos) << after;
    qunsetenv("GSETTINGS_BACKEND");
}
