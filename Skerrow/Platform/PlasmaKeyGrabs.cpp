/*
 * Registers each key combination as an action with the service over D-Bus and turns the service's
 * press signal back into `onPress`. `grab` registers the action, sets its key and reads the
 * answer; only a confirmed key enters `m_taken`, which `pressed`, `release` and the destructor
 * work from. The action's name, made from the combination's stored form, links the service's side
 * to that map. The method calls block the calling thread, each up to the timeout.
 */
#include "Skerrow/Platform/PlasmaKeyGrabs.h"

#include "Skerrow/Platform/KeyCodes.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QLoggingCategory>

#include <optional>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(hotkeyLog, "com.vardel.brimlet.hotkeys")

const QString path = QStringLiteral("/kglobalaccel");
const QString interface = QStringLiteral("org.kde.KGlobalAccel");
// kglobalaccel's flags: the shortcut is present now, and set as given rather than loaded from its settings.
constexpr uint setPresent = 2;
constexpr uint noAutoloading = 4;
// The service answers from memory; a bound keeps a stuck one from holding the main thread.
constexpr int callTimeoutMs = 1000;

// Packs the combination into the single integer the service takes, modifier flags or'ed onto Qt's
// key code: A (0x41) with control (0x04000000) gives 0x04000041. Nothing when the key has no Qt
// code.
std::optional<int> qtCombination(const KeyCombo& combo)
{
    const auto key = KeyCodes::qtKey(combo.keyCode);
    if (!key) return std::nullopt;
    int value = *key;
    for (const auto modifier : combo.modifiers) {
        switch (modifier) {
        case KeyCombo::Modifier::control: value |= Qt::ControlModifier; break;
        case KeyCombo::Modifier::option: value |= Qt::AltModifier; break;
        case KeyCombo::Modifier::shift: value |= Qt::ShiftModifier; break;
        case KeyCombo::Modifier::command: value |= Qt::MetaModifier; break;
        }
    }
    return value;
}

}  // namespace

PlasmaKeyGrabs::PlasmaKeyGrabs(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus))
{
    // The signal comes from the component's own object, /component/brimlet. The slot is matched by
    // its written signature, so the parameter types of `pressed` must stay in step with this line.
    m_bus.connect(QString::fromLatin1(service), QStringLiteral("/component/") + QString::fromLatin1(component),
                  QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("globalShortcutPressed"), this,
                  SLOT(pressed(QString, QString, qlonglong)));
}

PlasmaKeyGrabs::~PlasmaKeyGrabs()
{
    // A copy, because `release` erases from `m_taken` while the loop runs.
    const auto taken = m_taken;
    for (const auto& [name, combo] : taken) release(combo);
}

bool PlasmaKeyGrabs::present(const QDBusConnection& bus)
{
    return bus.isConnected() && bus.interface()->isServiceRegistered(QString::fromLatin1(service)).value();
}

QStringList PlasmaKeyGrabs::actionID(const KeyCombo& combo)
{
    const QString name = QString::fromStdString(combo.stored());
    // Our component and action names, then the names Plasma's shortcut settings show.
    return {QString::fromLatin1(component), name, QStringLiteral("Brimlet"), QString::fromStdString(combo.display())};
}

KeyGrabs::Grab PlasmaKeyGrabs::grab(const KeyCombo& combo)
{
    const auto keys = qtCombination(combo);
    if (!keys) return Grab::unavailable;
    const QStringList id = actionID(combo);
    auto call = [&](const QString& method, const QVariantList& arguments) {
        auto message = QDBusMessage::createMethodCall(QString::fromLatin1(service), path, interface, method);
        message.setArguments(arguments);
        return m_bus.call(message, QDBus::Block, callTimeoutMs);
    };
    if (const auto reply = call(QStringLiteral("doRegister"), {id}); reply.type() == QDBusMessage::ErrorMessage) {
        qCWarning(hotkeyLog, "Brimlet: atalhos do Plasma indisponíveis: %s", qPrintable(reply.errorMessage()));
        return Grab::unavailable;
    }
    const auto reply = call(QStringLiteral("setShortcut"),
                            {id, QVariant::fromValue(QList<int>{*keys}), setPresent | noAutoloading});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return Grab::unavailable;
    // The service answers with the keys the action has now: without ours, another program holds it.
    const auto given = qdbus_cast<QList<int>>(reply.arguments().constFirst());
    if (!given.contains(*keys)) {
        // The action was registered although its key was refused, so it is taken out here;
        // `release` acts only on what `m_taken` holds.
        call(QStringLiteral("unregister"), {id.at(0), id.at(1)});
        return Grab::heldElsewhere;
    }
    // Taking the same combination again replaces its entry, so one `release` still gives it back.
    m_taken.insert_or_assign(id.at(1), combo);
    return Grab::taken;
}

void PlasmaKeyGrabs::release(const KeyCombo& combo)
{
    const QStringList id = actionID(combo);
    // Nothing erased means the combination isn't held, so a repeated release makes no call.
    if (m_taken.erase(id.at(1)) == 0) return;
    // An inactive action would keep the key from every other program: ours goes from the service altogether.
    auto message = QDBusMessage::createMethodCall(QString::fromLatin1(service), path, interface,
                                                  QStringLiteral("unregister"));
    message.setArguments({id.at(0), id.at(1)});
    m_bus.call(message, QDBus::Block, callTimeoutMs);
}

void PlasmaKeyGrabs::pressed(const QString& componentName, const QString& actionName, qlonglong)
{
    if (componentName != QLatin1String(component)) return;
    const auto found = m_taken.find(actionName);
    if (found != m_taken.end() && onPress) onPress(found->second);
}

}  // namespace skerrow
