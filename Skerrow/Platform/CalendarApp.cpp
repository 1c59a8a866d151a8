/*
 * Asks xdg-mime for the handler's desktop file, finds that file among the installed applications
 * and has gio launch it detached; the caller may wait up to two seconds for the query.
 */
#include "Skerrow/Platform/CalendarApp.h"

#include <QProcess>
#include <QStandardPaths>

namespace skerrow {

bool CalendarApp::open()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/calendar")});
    if (!query.waitForFinished(2000) || query.exitCode() != 0) return false;
    const QString desktopFile = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // Only a bare file name is looked up; an empty answer names no handler.
    if (desktopFile.isEmpty() || desktopFile.contains(QLatin1Char('/'))) return false;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile);
    if (path.isEmpty()) return false;
    return QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), path});
}

}  // namespace skerrow
