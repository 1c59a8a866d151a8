/*
 * Turns launcher updates from the session bus into one activity for the watched applications.
 * `launcherUpdated` checks a message, merges it into what that application announced before, and
 * passes the resulting label to the badge state; `changed` reports the new activity if the state
 * says it differs. The senders behind the badges are remembered and watched on the bus, so
 * `senderGone` can remove what they set. `stop` clears all of this, but keeps the watched list for
 * the next `start`.
 */
#include "Skerrow/Features/Notifications/AppBadgeService.h"

#include "SkerrowKit/Features/Notifications/AppBadge.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QVariantMap>

#include <algorithm>

namespace skerrow {

namespace {

constexpr auto interfaceName = "com.canonical.Unity.LauncherEntry";

/// "application://firefox.desktop" to "firefox".
std::optional<std::string> desktopID(const QString& uri)
{
    static const QString scheme = QStringLiteral("application://");
    static const QString suffix = QStringLiteral(".desktop");
    if (!uri.startsWith(scheme) || !uri.endsWith(suffix) || uri.size() > 512) return std::nullopt;
    const QString id = uri.mid(scheme.size(), uri.size() - scheme.size() - suffix.size());
    if (id.isEmpty()) return std::nullopt;
    return id.toStdString();
}

}  // namespace

AppBadgeService::AppBadgeService(Context context, QObject* parent)
    : QObject(parent),
      m_bus(std::move(context.bus)),
      m_watched(std::move(context.watched)),
      m_name(std::move(context.name)),
      m_state(m_watched)
{
}

AppBadgeService::~AppBadgeService()
{
    // The watcher needs no care here: it is a child object and goes with the service.
    if (m_started) m_bus.disconnect({}, {}, interfaceName, "Update", this, SLOT(launcherUpdated(QDBusMessage)));
}

void AppBadgeService::start()
{
    if (m_started) return;
    m_started = true;
    if (!m_bus.isConnected()) return;
    // Empty service and path match any sender and any object, since each program announces from
    // its own.
    m_bus.connect({}, {}, interfaceName, "Update", this, SLOT(launcherUpdated(QDBusMessage)));
    // It starts with no names to watch; `launcherUpdated` adds a sender when it first sets a
    // badge.
    m_watcher = new QDBusServiceWatcher({}, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &AppBadgeService::senderGone);
}

void AppBadgeService::stop()
{
    if (!m_started) return;
    m_started = false;
    if (m_bus.isConnected())
        m_bus.disconnect({}, {}, interfaceName, "Update", this, SLOT(launcherUpdated(QDBusMessage)));
    delete m_watcher;
    m_watcher = nullptr;
    m_senders.clear();
    m_announced.clear();
    m_names.clear();
    m_state = AppBadgeState(m_watched);
    if (onActivity) onActivity(std::nullopt);
}

void AppBadgeService::setWatched(std::vector<std::string> watched)
{
    if (watched == m_watched) return;
    m_watched = std::move(watched);
    // The announced counts go too, so an application watched again later starts from 0 and hidden,
    // not from an old count.
    std::erase_if(m_announced, [this](const auto& entry) {
        return std::find(m_watched.begin(), m_watched.end(), entry.first) == m_watched.end();
    });
    const bool didChange = m_state.setWatched(m_watched);
    // While stopped the new list is stored but nothing is reported.
    if (m_started) changed(didChange);
}

void AppBadgeService::launcherUpdated(const QDBusMessage& message)
{
    if (!m_started) return;
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments[0].metaType() != QMetaType::fromType<QString>()) return;
    const auto id = desktopID(arguments[0].toString());
    if (!id) return;
    // Letter case is ignored, but from here on the watched list's own spelling is the key, so
    // "Firefox" and "firefox" share one badge.
    const auto watched = std::find_if(m_watched.begin(), m_watched.end(), [&](const std::string& w) {
        return QString::fromStdString(w).compare(QString::fromStdString(*id), Qt::CaseInsensitive) == 0;
    });
    if (watched == m_watched.end()) return;
    QVariantMap properties;
    if (arguments[1].canConvert<QDBusArgument>()) {
        const QDBusArgument argument = arguments[1].value<QDBusArgument>();
        // The signature is checked before reading, because the stream operator expects exactly a
        // map of strings to variants.
        if (argument.currentSignature() != QLatin1String("a{sv}")) return;
        argument >> properties;
    } else if (arguments[1].metaType() == QMetaType::fromType<QVariantMap>()) {
        properties = arguments[1].toMap();
    } else {
        return;
    }
    // Only the announced count matters; every other property (progress, urgency, quicklists) is left alone. An
    // update carries only what changed, so each application's count and its visibility are kept apart.
    if (!properties.contains(QStringLiteral("count")) && !properties.contains(QStringLiteral("count-visible"))) return;
    // A new entry starts at 0 and hidden. After a message with count 3 alone and a later one with
    // count-visible true alone, the label is made from 3 and true.
    Announced& announced = m_announced[*watched];
    // A missing or differently typed value leaves the earlier one in place; a 32-bit integer, for
    // example, is not taken as a count.
    if (const QVariant value = properties.value(QStringLiteral("count"));
        value.metaType() == QMetaType::fromType<qlonglong>()) {
        announced.count = value.toLongLong();
    }
    if (const QVariant value = properties.value(QStringLiteral("count-visible"));
        value.metaType() == QMetaType::fromType<bool>()) {
        announced.visible = value.toBool();
    }
    const auto label = AppBadge::launcherLabel(announced.count, announced.visible);
    const QString sender = message.service();
    // This test must come before the insertion below, which makes the sender known; that way its
    // name is added to the watcher once.
    if (label && m_watcher && !m_senders.contains(sender)) m_watcher->addWatchedService(sender);
    if (label) m_senders[sender].insert(*watched);
    changed(m_state.update(*watched, nameOf(*watched), label));
}

std::optional<std::string> AppBadgeService::nameOf(const std::string& id)
{
    // Looked up once per run: any program may send updates as fast as it likes, and a lookup may walk every
    // installed desktop entry.
    if (const auto known = m_names.find(id); known != m_names.end()) return known->second;
    // A lookup that finds no name is stored as well, so it is not repeated. `stop` empties this
    // map.
    return m_names[id] = m_name ? m_name(id) : std::nullopt;
}

void AppBadgeService::senderGone(const QString& sender)
{
    const auto node = m_senders.find(sender);
    // A sender that never set a badge has nothing to take back.
    if (node == m_senders.end()) return;
    bool didChange = false;
    for (const std::string& id : node->second) {
        m_announced.erase(id);
        // `|=` still runs the update for the remaining applications after one has changed, and
        // they are all reported together at the end.
        didChange |= m_state.update(id, std::nullopt, std::nullopt);
    }
    m_senders.erase(node);
    if (m_watcher) m_watcher->removeWatchedService(sender);
    changed(didChange);
}

void AppBadgeService::changed(bool didChange)
{
    if (didChange && onActivity) onActivity(m_state.activity());
}

}  // namespace skerrow
