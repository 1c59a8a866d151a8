#include "Skerrow/Platform/DisplayOptions.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

namespace skerrow {
namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

const QString a11yGroup = QStringLiteral("org.gnome.desktop.a11y.interface");
const QString interfaceGroup = QStringLiteral("org.gnome.desktop.interface");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");

struct Setting {
    QString group;
    QString key;
};
const Setting watched[] = {
    {a11yGroup, QStringLiteral("high-contrast")},
    {interfaceGroup, QStringLiteral("enable-animations")},
    {appearanceGroup, QStringLiteral("contrast")},
};

/// Older portals wrap the value in a second variant.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

DisplayOptions::DisplayOptions(QObject* parent) : QObject(parent) {}

void DisplayOptions::setIncreaseContrast(bool on)
{
    if (m_increaseContrast == on) return;
    m_increaseContrast = on;
    emit changed();
}

void DisplayOptions::setReduceMotion(bool on)
{
    if (m_reduceMotion == on) return;
    m_reduceMotion = on;
    emit changed();
}

void DisplayOptions::setReduceTransparency(bool on)
{
    if (m_reduceTransparency == on) return;
    m_reduceTransparency = on;
    emit changed();
}

DesktopDisplayOptions::DesktopDisplayOptions(QDBusConnection bus, QObject* parent)
    : DisplayOptions(parent), m_bus(std::move(bus))
{
    readGSettings(readPortal());
}

void DesktopDisplayOptions::apply(const QString& group, const QString& key, const QVariant& value)
{
    if (group == a11yGroup && key == QLatin1String("high-contrast")) {
        m_gnomeHighContrast = value.toBool();
    } else if (group == appearanceGroup && key == QLatin1String("contrast")) {
        m_portalHighContrast = value.toUInt() == 1;
    } else if (group == interfaceGroup && key == QLatin1String("enable-animations")) {
        setReduceMotion(!value.toBool());
        return;
    } else {
        return;
    }
    setIncreaseContrast(m_gnomeHighContrast || m_portalHighContrast);
}

void DesktopDisplayOptions::portalSettingChanged(const QDBusMessage& message)
{
    const auto arguments = message.arguments();
    if (arguments.size() < 3) return;
    apply(arguments[0].toString(), arguments[1].toString(), unwrapped(arguments[2]));
}

QStringList DesktopDisplayOptions::readPortal()
{
    QStringList answered;
    if (!m_bus.isConnected() || !m_bus.interface()) return answered;
    // Only a portal that already runs: we never start one through bus activation.
    const QDBusReply<bool> running = m_bus.interface()->isServiceRegistered(portalService);
    if (!running.isValid() || !running.value()) return answered;

    // The signal is taken only from the portal's own bus name.
    m_bus.connect(portalService, portalPath, portalInterface, QStringLiteral("SettingChanged"), this,
                  SLOT(portalSettingChanged(QDBusMessage)));
    for (const auto& setting : watched) {
        auto call = QDBusMessage::createMethodCall(portalService, portalPath, portalInterface, QStringLiteral("Read"));
        call.setAutoStartService(false);
        call << setting.group << setting.key;
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, 2000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) continue;
        apply(setting.group, setting.key, unwrapped(reply.arguments().constFirst()));
        answered << setting.group + QLatin1Char('/') + setting.key;
    }
    return answered;
}

void DesktopDisplayOptions::readGSettings(const QStringList& skip)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty()) return;
    for (const auto& setting : watched) {
        // The appearance namespace is the portal's own, not a GNOME schema.
        if (setting.group == appearanceGroup || skip.contains(setting.group + QLatin1Char('/') + setting.key)) continue;
        QProcess process;
        process.start(program, {QStringLiteral("get"), setting.group, setting.key});
        if (!process.waitForFinished(2000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished(500);
            continue;
        }
        const QString text = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        if (text == QLatin1String("true") || text == QLatin1String("false")) {
            apply(setting.group, setting.key, text == QLatin1String("true"));
        }
    }
}

}  // namespace skerrow
