/*
 * Finds out which players run by their MPRIS names on the session bus. `isRunning` asks about one
 * name and waits for the reply; `check` fetches the whole list of names without waiting and lets
 * `stateOf` search it.
 */
#include "Skerrow/Platform/PlayerAutomation.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <optional>

namespace skerrow {
namespace {

// Nothing for a player without a bus name, which both callers treat as not running.
std::optional<QString> busName(MediaSource player)
{
    switch (player) {
    case MediaSource::music: return std::nullopt;
    case MediaSource::spotify: return QStringLiteral("org.mpris.MediaPlayer2.spotify");
    case MediaSource::vlc: return QStringLiteral("org.mpris.MediaPlayer2.vlc");
    }
    return std::nullopt;
}

// One running player is enough for `granted`; finding none gives `unknown`, not a refusal.
PermissionState stateOf(const QStringList& names)
{
    for (const MediaSource player : MediaSources::allCases) {
        const auto name = busName(player);
        if (name && names.contains(*name)) return PermissionState::granted;
    }
    return PermissionState::unknown;
}

}  // namespace

bool MprisPlayerAutomation::isRunning(MediaSource player) const
{
    const auto name = busName(player);
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return name && bus && bus->isServiceRegistered(*name).value();
}

void MprisPlayerAutomation::check(bool, std::function<void(PermissionState)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Queued, so that `done` runs after `check` has returned, as it does when there is a bus
        // to ask.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(done)] { done(PermissionState::unknown); },
            Qt::QueuedConnection);
        return;
    }
    const auto call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                         const QDBusPendingReply<QStringList> reply = *finished;
                         done(reply.isError() ? PermissionState::unknown : stateOf(reply.value()));
                         // The watcher has no parent and so must delete itself; deferred, because
                         // it is still emitting the signal that runs this.
                         finished->deleteLater();
                     });
}

}  // namespace skerrow
