/*
 * Keeps a changing set of key combinations bound through portal sessions. grab() and release()
 * edit m_wanted and queue one rebind(), which closes the old session and starts two asynchronous
 * steps, CreateSession and then BindShortcuts. Both answers arrive in responded(), which tells
 * them apart by m_step and reports the outcome through onSettled; presses then come in through
 * activated() and go out through onPress. One request is under way at a time, and responded()
 * takes up a change that was queued meanwhile.
 */
#include "Skerrow/Platform/PortalKeyGrabs.h"

#include "Skerrow/Platform/KeyCodes.h"
#include "Skerrow/Platform/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>

namespace {

/// One shortcut as the portal takes and gives them: its id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

// Written as (sa{sv}), the form the portal uses in both directions; the reading operator below
// takes the fields in the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(hotkeyLog, "com.vardel.brimlet.hotkeys")

const QString desktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The portal answers from memory whether it has the interface; a bound keeps a stuck one off the start.
constexpr int probeTimeoutMs = 500;

/// The trigger as the portal's shortcuts are written: modifiers in capitals, then the key's keysym name.
QString trigger(const KeyCombo& combo)
{
    // grab() lets no key without a keysym name into the wanted set, so the empty name is not met
    // when binding.
    const auto name = KeyCodes::keysymName(combo.keyCode);
    return QString::fromStdString(combo.spelled({"CTRL+", "ALT+", "SHIFT+", "LOGO+"}, name ? *name : ""));
}

}  // namespace

// The list type must be registered before bind() sends one or responded() reads one. Activated is
// connected once for the object's whole life, on the portal's desktop object rather than on a
// session, so activated() has to check which session a press belongs to.
PortalKeyGrabs::PortalKeyGrabs(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus))
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_bus.connect(QString::fromLatin1(service), desktopPath, shortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(activated(QDBusMessage)));
}

PortalKeyGrabs::~PortalKeyGrabs() { closeSession(); }

// Reads the interface's version property; a normal reply of whatever value shows that the
// interface is there.
bool PortalKeyGrabs::present(const QDBusConnection& bus)
{
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(QString::fromLatin1(service)).value()) {
        return false;
    }
    auto message = QDBusMessage::createMethodCall(QString::fromLatin1(service), desktopPath,
                                                  QStringLiteral("org.freedesktop.DBus.Properties"),
                                                  QStringLiteral("Get"));
    message.setArguments({shortcutsInterface, QStringLiteral("version")});
    // Keeps the bus from starting the portal if it ended after the check above.
    message.setAutoStartService(false);
    // Blocks the calling thread, for 500 ms at the longest; a timeout comes back as an error
    // message and so counts as absent.
    const QDBusMessage reply = bus.call(message, QDBus::Block, probeTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

// A key without a keysym name is turned down at once, since no trigger can be written for it.
// Otherwise the answer is pending and the real one follows through onSettled. The stored form is
// the map key and also the shortcut's id at the portal, so grabbing a combination again replaces
// its entry, though it still causes a rebind.
KeyGrabs::Grab PortalKeyGrabs::grab(const KeyCombo& combo)
{
    if (!KeyCodes::keysymName(combo.keyCode)) return Grab::unavailable;
    m_wanted.insert_or_assign(QString::fromStdString(combo.stored()), combo);
    rebindSoon();
    return Grab::pending;
}

void PortalKeyGrabs::release(const KeyCombo& combo)
{
    // Releasing a combination that is not wanted leaves the session as it is.
    if (m_wanted.erase(QString::fromStdString(combo.stored())) > 0) rebindSoon();
}

void PortalKeyGrabs::rebindSoon()
{
    if (m_rebindQueued) return;
    m_rebindQueued = true;
    // The queued call runs once control is back in the event loop, so three grabs in a row cost
    // one rebind. With this object as its context it is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A session still being made binds again once the portal has answered for it.
            if (m_step != Step::creating && m_step != Step::binding) rebind();
        },
        Qt::QueuedConnection);
}

void PortalKeyGrabs::rebind()
{
    // Cleared before anything else, so that a change from here on queues a rebind of its own.
    m_rebindQueued = false;
    closeSession();
    // After the last release the work ends here, with the session closed and no new one made.
    if (m_wanted.empty()) return;
    m_step = Step::creating;
    // The counter is shared with bind(), so the two requests of one rebind have different paths.
    const QString token = QStringLiteral("brimlet%1").arg(++m_tokens);
    const QVariantMap options{{QStringLiteral("handle_token"), token}, {QStringLiteral("session_handle_token"), token}};
    ask(QStringLiteral("CreateSession"), {options}, token);
}

// Does not wait for the portal: the bound set and the handle are cleared at once, so a press still
// on its way from the old session is ignored.
void PortalKeyGrabs::closeSession()
{
    m_bound.clear();
    if (m_session.isEmpty()) return;
    m_bus.call(QDBusMessage::createMethodCall(QString::fromLatin1(service), m_session,
                                              QStringLiteral("org.freedesktop.portal.Session"),
                                              QStringLiteral("Close")),
               QDBus::NoBlock);
    m_session.clear();
    m_step = Step::none;
}

void PortalKeyGrabs::ask(const QString& method, const QVariantList& arguments, const QString& token)
{
    m_request = portalRequestPath(m_bus, token);
    // Listening before asking: the answer may come before the call's own reply.
    m_bus.connect(QString::fromLatin1(service), m_request, requestInterface, QStringLiteral("Response"), this,
                  SLOT(responded(uint, QVariantMap)));
    auto message = QDBusMessage::createMethodCall(QString::fromLatin1(service), desktopPath, shortcutsInterface,
                                                  method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, request = m_request] {
        watcher->deleteLater();
        // A normal reply needs nothing, as the result comes by the Response signal. The path
        // captured at the call shows whether a late error still concerns the current request.
        if (!watcher->isError() || request != m_request) return;
        qCWarning(hotkeyLog, "Brimlet: atalhos do portal indisponíveis: %s", qPrintable(watcher->error().message()));
        m_bus.disconnect(QString::fromLatin1(service), m_request, requestInterface, QStringLiteral("Response"), this,
                         SLOT(responded(uint, QVariantMap)));
        m_step = Step::none;
        settleAll(Grab::unavailable);
    });
}

void PortalKeyGrabs::bind()
{
    QList<PortalShortcut> shortcuts;
    // Takes the wanted set as it is now, with what was changed since CreateSession was sent; the
    // rebind queued for such a change still follows.
    for (const auto& [id, combo] : m_wanted) {
        shortcuts.append(
            {id,
             {{QStringLiteral("description"), QStringLiteral("Brimlet: ") + QString::fromStdString(combo.display())},
              {QStringLiteral("preferred_trigger"), trigger(combo)}}});
    }
    const QString token = QStringLiteral("brimlet%1").arg(++m_tokens);
    const QVariantMap options{{QStringLiteral("handle_token"), token}};
    ask(QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(m_session)), QVariant::fromValue(shortcuts), QString(), options}, token);
}

void PortalKeyGrabs::responded(uint response, const QVariantMap& results)
{
    // Must come before bind(), since ask() overwrites m_request and the old path could then no
    // longer be disconnected.
    m_bus.disconnect(QString::fromLatin1(service), m_request, requestInterface, QStringLiteral("Response"), this,
                     SLOT(responded(uint, QVariantMap)));
    // 0: done; 1: the user said no; 2: anything else.
    if (m_step == Step::creating) {
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        // Takes the handle either as an object path or as a plain string.
        m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
        if (response != 0 || m_session.isEmpty()) {
            m_step = Step::none;
            settleAll(Grab::unavailable);
        } else {
            m_step = Step::binding;
            bind();
        }
    } else if (m_step == Step::binding) {
        // The step is bound even after a refusal: the given list then stays empty and each wanted
        // combination settles as held elsewhere.
        m_step = Step::bound;
        QList<PortalShortcut> given;
        // QtDBus leaves an array of structures inside a variant map undecoded, as a QDBusArgument,
        // so it is read out here. With two shortcuts wanted and one listed, the listed one settles
        // as taken and the other as held elsewhere.
        if (response == 0) qvariant_cast<QDBusArgument>(results.value(QStringLiteral("shortcuts"))) >> given;
        for (const auto& [id, combo] : m_wanted) {
            const bool bound = std::any_of(given.begin(), given.end(), [&id](const auto& s) { return s.id == id; });
            if (bound) m_bound.insert_or_assign(id, combo);
            // A shortcut the desktop left out is another's, or one the user would not give.
            if (onSettled) onSettled(combo, bound ? Grab::taken : Grab::heldElsewhere);
        }
    }
    // After a successful CreateSession the step is already binding, so a queued change waits for
    // the second answer as well.
    if (m_rebindQueued && m_step != Step::creating && m_step != Step::binding) rebind();
}

void PortalKeyGrabs::settleAll(Grab grab)
{
    for (const auto& [id, combo] : m_wanted) {
        if (onSettled) onSettled(combo, grab);
    }
}

void PortalKeyGrabs::activated(const QDBusMessage& signal)
{
    // (session handle, shortcut id, timestamp, options)
    const QVariantList arguments = signal.arguments();
    // The size check guards both reads of the arguments; a press from a session other than the
    // current one is dropped.
    if (arguments.size() < 2 || qvariant_cast<QDBusObjectPath>(arguments.at(0)).path() != m_session) return;
    const auto found = m_bound.find(arguments.at(1).toString());
    if (found != m_bound.end() && onPress) onPress(found->second);
}

}  // namespace skerrow
