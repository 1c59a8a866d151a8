/*
 * Asks the file manager over D-Bus to select the given files, and opens the first one's folder
 * instead when the bus is not connected or the call fails. The reply is handled from the event
 * loop, so `reveal` returns at once.
 */
#include "Skerrow/Platform/FileReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>

namespace skerrow {

FileReveal::FileReveal(QDBusConnection bus, std::function<void(const QUrl&)> openFolder)
    : m_bus(std::move(bus)), m_openFolder(std::move(openFolder))
{
}

FileReveal FileReveal::onDesktop()
{
    return FileReveal(QDBusConnection::sessionBus(), [](const QUrl& folder) { QDesktopServices::openUrl(folder); });
}

void FileReveal::reveal(const QStringList& files) const
{
    if (files.isEmpty()) return;
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(files.front()).absolutePath());
    // Copied so that the reply's handler touches no member: it may run after this object is gone.
    const auto openFolder = m_openFolder;
    if (!m_bus.isConnected()) {
        if (openFolder) openFolder(folder);
        return;
    }
    QStringList uris;
    for (const QString& file : files) uris.append(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("ShowItems"));
    call << uris << QString();
    // With no reply within 5000 ms the call ends as an error, which opens the folder.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, openFolder, folder] {
        if (watcher->isError() && openFolder) openFolder(folder);
        watcher->deleteLater();
    });
}

}  // namespace skerrow
