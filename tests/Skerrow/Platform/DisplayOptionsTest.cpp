/*
 * Checks how DesktopDisplayOptions combines two sources: the GNOME settings, read in process, and
 * the desktop's settings portal, which answers later over D-Bus. The GNOME side is a keyfile in a
 * temporary home; the portal is a fake on a private bus, served from its own thread. The tests
 * first read the values present at construction, then change one source at a time and wait for the
 * options to follow. Once the portal has answered for a key, its word counts over the GNOME one.
 * Bus connections are registered by name for the whole process, so each test closes its own.
 */
#include "Skerrow/Platform/DisplayOptions.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

/// A settings portal of an older kind, which wraps each value in a second variant.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Keyed by group and key joined with a slash, as in "org.freedesktop.appearance/contrast".
    // Filled before the object moves to its thread, so no lock is needed.
    QMap<QString, QVariant> values;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        const auto found = values.find(group + "/" + key);
        if (found == values.end()) {
            // The error goes out as the reply to the call being handled, and the empty value
            // returned after it is not sent.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("no such setting"));
            return {};
        }
        // The inner variant holds the value and the outer one is the method's declared result, so
        // a reader has to unwrap twice to reach it.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
    }
};

// Builds the portal's change signal. The value is wrapped in one variant here, not in two as in
// Read, so the reader must cope with both depths.
QDBusMessage settingChanged(const QString& group, const QString& key, const QVariant& value)
{
    auto signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                             QStringLiteral("org.freedesktop.portal.Settings"),
                                             QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    return signal;
}

}  // namespace

namespace {
// Each setting differs from its default, so reading them back shows that the file was read:
// contrast is on, and animations off means reduced motion.
const char* const contrastOnMotionOff = "[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n\n"
                                        "[org/gnome/desktop/interface]\nenable-animations=false\n";
}  // namespace

TEST(DesktopDisplayOptions, readsTheGnomeSettingsInProcessAndFollowsTheirChanges)
{
    TempHome home;
    // GSettings chooses its backend from this variable when it first needs one, so it is set
    // before the options are made.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    const fs::path keyfile = home.path() / "config" / "glib-2.0" / "settings" / "keyfile";
    writeFile(keyfile, contrastOnMotionOff);
    // No program is started for the read: with nothing to run on the path, the settings still arrive, and at once.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString((home.path() / "empty").string()));
    // A name under which no connection was opened gives a disconnected one, which leaves the GNOME
    // settings as the sole source.
    const QDBusConnection noBus(QStringLiteral("no bus"));
    DesktopDisplayOptions options(noBus);
    qputenv("PATH", path);
    EXPECT_TRUE(options.increaseContrast());
    EXPECT_TRUE(options.reduceMotion());
    EXPECT_FALSE(options.reduceTransparency());

    QSignalSpy changes(&options, &DisplayOptions::changed);
    // The contrast key is now missing from the file and falls back to its default, so both options
    // must turn off in answer to this one write.
    writeFile(keyfile, "[org/gnome/desktop/interface]\nenable-animations=true\n");
    EXPECT_TRUE(waitUntil([&] { return !options.reduceMotion() && !options.increaseContrast(); }));
    // At least one, as the two keys may be announced together or one by one.
    EXPECT_GE(changes.count(), 1);
    qunsetenv("GSETTINGS_BACKEND");
}

TEST(DesktopDisplayOptions, followsTheSettingsPortalAndOnlyIt)
{
    TempHome home;
    PrivateBus bus(home.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";

    // The portal answers on a thread of its own, as a separate process would.
    QThread portalThread;
    portalThread.start();
    auto* portal = new FakePortal;
    portal->values.insert(QStringLiteral("org.gnome.desktop.interface/enable-animations"), false);
    // The portal knows this contrast key and reports 0, yet increaseContrast() must stay true
    // below from the GNOME key: a 0 here does not overrule it.
    portal->values.insert(QStringLiteral("org.freedesktop.appearance/contrast"), 0u);
    portal->moveToThread(&portalThread);
    QDBusConnection portalBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("portal"));
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                         QDBusConnection::ExportAllSlots));

    QDBusConnection clientBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
    // The high-contrast key the portal does not know is read from the GNOME settings instead.
    qputenv("GSETTINGS_BACKEND", "keyfile");
    // Animations are on here and off in the portal, so reduceMotion() tells which source is in
    // force: false from this file, true from the portal.
    const fs::path keyfile = home.path() / "config" / "glib-2.0" / "settings" / "keyfile";
    writeFile(keyfile, "[org/gnome/desktop/a11y/interface]\nhigh-contrast=true\n\n"
                       "[org/gnome/desktop/interface]\nenable-animations=true\n");
    DesktopDisplayOptions options(clientBus);
    EXPECT_FALSE(options.reduceMotion()) << "the GNOME settings at once; the portal answers later";
    EXPECT_TRUE(options.increaseContrast());
    EXPECT_TRUE(waitUntil([&] { return options.reduceMotion(); }));  // the portal's answer, not the keyfile's

    // Made after the portal's first answer has been taken, so that change is not in the count
    // checked at the end.
    QSignalSpy changes(&options, &DisplayOptions::changed);
    ASSERT_TRUE(portalBus.send(
        settingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true)));
    EXPECT_TRUE(waitUntil([&] { return !options.reduceMotion(); }));

    // The portal speaks for the keys it answered: a change of the same key in the GNOME settings is not taken,
    // one of a key it does not know is.
    writeFile(keyfile, "[org/gnome/desktop/a11y/interface]\nhigh-contrast=false\n\n"
                       "[org/gnome/desktop/interface]\nenable-animations=false\n");
    // Waiting for the contrast first proves that the new file has been read, so the check of
    // reduceMotion() after it is not merely early.
    EXPECT_TRUE(waitUntil([&] { return !options.increaseContrast(); }));
    EXPECT_FALSE(options.reduceMotion());
    qunsetenv("GSETTINGS_BACKEND");

    // The same signal from anyone but the portal is ignored.
    QDBusConnection stranger = QDBusConnection::connectToBus(bus.address(), QStringLiteral("stranger"));
    ASSERT_TRUE(stranger.send(
        settingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false)));
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a
    // wrongly accepted signal time to arrive.
    QTest::qWait(300);
    EXPECT_FALSE(options.reduceMotion());
    EXPECT_EQ(changes.count(), 2) << "the portal's change and the GNOME contrast";

    // connectToBus returns the existing connection when a name is already taken. Left open,
    // "client" and "portal" would hand the next test a connection to this test's bus.
    QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    // The portal lives on the other thread, so its deletion is asked for there; the thread is then
    // stopped and waited for before its QThread goes out of scope.
    QMetaObject::invokeMethod(portal, &QObject::deleteLater);
    portalThread.quit();
    portalThread.wait();
}

TEST(DesktopDisplayOptions, takesTheLightOrDarkPreferenceFromGnomeThenFromThePortal)
{
    TempHome home;
    qputenv("GSETTINGS_BACKEND", "keyfile");
    const fs::path keyfile = home.path() / "config" / "glib-2.0" / "settings" / "keyfile";
    // Replaces the whole keyfile with this one setting.
    const auto scheme = [&](const char* value) {
        writeFile(keyfile, std::string("[org/gnome/desktop/interface]\ncolor-scheme='") + value + "'\n");
    };
    scheme("prefer-light");
    const QDBusConnection noBus(QStringLiteral("no bus"));
    {
        DesktopDisplayOptions gnome(noBus);
        EXPECT_TRUE(gnome.preferLight()) << "at once";
        // The start is prefer-light, so each step flips the answer: dark gives false, light true,
        // default false. A change that was missed would leave the wait to time out.
        for (const auto& [value, light] :
             {std::pair{"prefer-dark", false}, {"prefer-light", true}, {"default", false}}) {
            scheme(value);
            const bool want = light;
            EXPECT_TRUE(waitUntil([&] { return gnome.preferLight() == want; })) << value;
        }
    }

    PrivateBus bus(home.path());
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    QThread portalThread;
    portalThread.start();
    auto* portal = new FakePortal;
    // 2 is the portal's value for a light preference. The keyfile was left at "default", which
    // means not light, so the answer turns from false to true when the portal's reply comes.
    portal->values.insert(QStringLiteral("org.freedesktop.appearance/color-scheme"), 2u);
    portal->moveToThread(&portalThread);
    QDBusConnection portalBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("portal"));
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal,
                                         QDBusConnection::ExportAllSlots));
    QDBusConnection clientBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
    DesktopDisplayOptions options(clientBus);
    EXPECT_FALSE(options.preferLight()) << "GNOME's key at once";
    EXPECT_TRUE(waitUntil([&] { return options.preferLight(); })) << "then the portal's";

    // While the windows are open, each change of the portal's is taken; GNOME's key no longer counts.
    const QString appearance = QStringLiteral("org.freedesktop.appearance");
    const QString colorScheme = QStringLiteral("color-scheme");
    // From the 2 already in force the steps are 1, 2 and 0, giving false, true and false; each one
    // changes the answer and can be waited for.
    for (const auto& [value, light] : {std::pair{1u, false}, {2u, true}, {0u, false}}) {
        ASSERT_TRUE(portalBus.send(settingChanged(appearance, colorScheme, value)));
        const bool want = light;
        EXPECT_TRUE(waitUntil([&] { return options.preferLight() == want; })) << value;
    }
    // GNOME now says light while the portal last said 0. The answer must stay false after the
    // pause, since the portal has spoken for this preference.
    scheme("prefer-light");
    QTest::qWait(300);
    EXPECT_FALSE(options.preferLight());
    qunsetenv("GSETTINGS_BACKEND");

    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    QMetaObject::invokeMethod(portal, &QObject::deleteLater);
    portalThread.quit();
    portalThread.wait();
}

#include "DisplayOptionsTest.moc"
