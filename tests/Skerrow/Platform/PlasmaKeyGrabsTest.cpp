// Plasma's own global shortcut service, the real kglobalaccel5 on a private bus, taking the keys on this test's
// X display as it does on an X11 Plasma session (on Wayland, kwin hands it the keys instead).
#include "Skerrow/Platform/PlasmaKeyGrabs.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <vector>

using namespace skerrow;
using Mod = KeyCombo::Modifier;

namespace {

const KeyCombo controlAltB{11, {Mod::control, Mod::option}};
const KeyCombo controlAltN{45, {Mod::control, Mod::option}};
// The same keys as Qt names them, for another component of the service.
constexpr int qtControlAlt = 0x04000000 | 0x08000000;

class PlasmaKeyGrabsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty());
        EXPECT_FALSE(PlasmaKeyGrabs::present(connection));
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString((home.path() / "config").string()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        service.setProcessEnvironment(environment);
        service.start(QStringLiteral("kglobalaccel5"), {});
        ASSERT_TRUE(service.waitForStarted()) << "kglobalaccel5 is missing (libkf5globalaccel-bin)";
        ASSERT_TRUE(test::waitUntil([this] { return PlasmaKeyGrabs::present(connection); }));
    }

    void TearDown() override
    {
        service.kill();
        service.waitForFinished();
        QDBusConnection::disconnectFromBus(QStringLiteral("plasma test"));
    }

    /// Another program's component asks the service for Ctrl+Alt with the key; the keys it was given.
    QList<int> otherTakes(int qtKey)
    {
        const QStringList id{QStringLiteral("other"), QStringLiteral("act"), QStringLiteral("Other"),
                             QStringLiteral("Act")};
        auto call = [&](const QString& method, const QVariantList& arguments) {
            auto message = QDBusMessage::createMethodCall(QStringLiteral("org.kde.kglobalaccel"),
                                                          QStringLiteral("/kglobalaccel"),
                                                          QStringLiteral("org.kde.KGlobalAccel"), method);
            message.setArguments(arguments);
            return connection.call(message);
        };
        call(QStringLiteral("doRegister"), {id});
        const auto reply = call(QStringLiteral("setShortcut"),
                                {id, QVariant::fromValue(QList<int>{qtKey | qtControlAlt}), 6u});
        return reply.arguments().isEmpty() ? QList<int>() : qdbus_cast<QList<int>>(reply.arguments().constFirst());
    }

    test::TempHome home;
    test::PrivateBus bus{home.path()};
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("plasma test"));
    QProcess service;
};

}  // namespace

TEST_F(PlasmaKeyGrabsTest, takesAKeyHearsItsPressesAndGivesItBackAtOnce)
{
    PlasmaKeyGrabs grabs(connection);
    std::vector<std::string> pressed;
    grabs.onPress = [&](const KeyCombo& combo) { pressed.push_back(combo.stored()); };

    EXPECT_EQ(grabs.grab(controlAltB), KeyGrabs::Grab::taken);
    // The service grabs on the X server after it answers: pressed until it hears.
    ASSERT_TRUE(test::waitUntil([&] {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+b")});
        QCoreApplication::processEvents();
        return !pressed.empty();
    }));
    EXPECT_EQ(pressed.front(), controlAltB.stored());

    // The service gives a key held by another component as no key.
    EXPECT_EQ(otherTakes(Qt::Key_B), QList<int>{0}) << "the key is ours while we hold it";
    grabs.release(controlAltB);
    EXPECT_EQ(otherTakes(Qt::Key_B), QList<int>{Qt::Key_B | qtControlAlt}) << "given back, another program takes it";
}

TEST_F(PlasmaKeyGrabsTest, aKeyAnotherProgramHoldsIsHeldElsewhereAndStaysTheirs)
{
    ASSERT_EQ(otherTakes(Qt::Key_N), QList<int>{Qt::Key_N | qtControlAlt});
    PlasmaKeyGrabs grabs(connection);
    EXPECT_EQ(grabs.grab(controlAltN), KeyGrabs::Grab::heldElsewhere);
    EXPECT_EQ(grabs.grab(KeyCombo(200, {Mod::option})), KeyGrabs::Grab::unavailable) << "no such key";
}
