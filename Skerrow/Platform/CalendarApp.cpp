#include "Skerrow/Platform/CalendarApp.h"

#include <QProcess>
#include <QStandardPaths>

namespace skerrow {

void CalendarApp::open()
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/calendar")});
    if (!query.waitForFinished(2000) || query.exitCode() != 0) return;
    const QString desktopFile = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    if (desktopFile.isEmpty() || desktopFile.contains(QLatin1Char('/'))) return;
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopFile);
    if (path.isEmpty()) return;
    QProcess::startDetached(QStringLiteral("gio"), {QStringLiteral("launch"), path});
}

}  // namespace skerrow
