#include "Skerrow/Platform/DesktopOpener.h"

#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <string>

using namespace skerrow;

// The desktop's opener is told the target as it is, and says once it has ended whether it opened it.
TEST(DesktopOpener, handsTheTargetToXdgOpenAndTellsWhetherItOpenedIt)
{
    const QTemporaryDir folder;
    const std::filesystem::path bin = folder.filePath("bin").toStdString();
    const std::filesystem::path given = folder.filePath("given").toStdString();
    const QByteArray path = qgetenv("PATH");
    const struct {
        const char* name;
        int status;
        QUrl target;
        std::string argument;
    } cases[] = {
        {"nothing opens the file", 3, QUrl::fromLocalFile("/usr/share/doc/brimlet/READ ME.md"),
         "file:///usr/share/doc/brimlet/READ%20ME.md"},
        {"the program it ran failed", 4, QUrl("https://exemplo.com.br/a b"), "https://exemplo.com.br/a%20b"},
        {"opened", 0, QUrl::fromLocalFile("/tmp/x.md"), "file:///tmp/x.md"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten for each case, since the exit status is part of the script: status 3 gives
        // "exit 3", which must be reported as false.
        test::writeFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + given.string() + "'\nexit " +
                                              std::to_string(c.status) + "\n");
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray(bin.c_str()) + ":" + path);
        std::optional<bool> opened;
        DesktopOpener::open(c.target, [&](bool ok) { opened = ok; });
        ASSERT_TRUE(test::waitUntil([&] { return opened.has_value(); }));
        EXPECT_EQ(*opened, c.status == 0);
        EXPECT_EQ(test::readFile(given), c.argument);
    }
    std::optional<bool> opened;
    // A PATH naming just a folder that does not exist, so no xdg-open can be found; the callback
    // must still come, with false.
    qputenv("PATH", folder.filePath("none").toUtf8());
    DesktopOpener::open(QUrl::fromLocalFile("/tmp/x.md"), [&](bool ok) { opened = ok; });
    ASSERT_TRUE(test::waitUntil([&] { return opened.has_value(); }));
    EXPECT_FALSE(*opened) << "no opener at all";
    qputenv("PATH", path);
}
