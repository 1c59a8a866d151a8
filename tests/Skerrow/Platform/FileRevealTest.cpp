/*
 * Checks that revealing a file asks the desktop's file manager over D-Bus, and falls back to
 * opening the containing folder when nobody answers to that name. A private bus keeps the real
 * session out of it. Two connections play the two sides: one is handed to the code under test, the
 * other hosts a fake manager. The fallback runs first, because it needs the service name to be
 * unowned.
 */
#include "Skerrow/Platform/FileReveal.h"

#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// A file manager on the bus that notes what it was asked to show.
class FakeFileManager : public QDBusVirtualObject {
public:
    // Empty, so the fake describes no interface; calls still reach handleMessage.
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves the message unhandled, and Qt then answers the caller with an
        // error.
        if (message.member() != QStringLiteral("ShowItems")) return false;
        // A call without arguments gives an empty list here, since value(0) tolerates a missing
        // index.
        shown = message.arguments().value(0).toStringList();
        connection.send(message.createReply());
        return true;
    }
    QStringList shown;
};

}  // namespace

TEST(FileReveal, showsTheFileInTheFileManagerElseOpensItsFolder)
{
    TempHome home;
    PrivateBus bus(home.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    std::vector<std::string> opened;
    const auto opener = [&](const QUrl& url) { opened.push_back(url.toString().toStdString()); };
    // The connection name must differ from the manager's below, as Qt keys its connections by
    // name.
    QDBusConnection session = QDBusConnection::connectToBus(bus.address(), QStringLiteral("reveal"));

    // Nobody owns the file manager's name: its folder opens instead.
    FileReveal(session, opener).reveal("/tmp/Projetos/Foto.png");
    ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{"file:///tmp/Projetos"});

    QDBusConnection manager = QDBusConnection::connectToBus(bus.address(), QStringLiteral("manager"));
    FakeFileManager files;
    // The object is registered before the service name, so whoever sees the name owned also finds
    // the object there.
    ASSERT_TRUE(manager.registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &files));
    ASSERT_TRUE(manager.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    FileReveal(session, opener).reveal("/tmp/Projetos/Foto.png");
    ASSERT_TRUE(waitUntil([&] { return !files.shown.isEmpty(); }));
    EXPECT_EQ(files.shown, QStringList{"file:///tmp/Projetos/Foto.png"});
    // The list still holds the folder from the first reveal, so a size of 1 means the second added
    // nothing.
    EXPECT_EQ(opened.size(), 1u) << "shown by the file manager, no folder opened";
}
