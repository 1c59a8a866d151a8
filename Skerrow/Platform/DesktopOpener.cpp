#include "Skerrow/Platform/DesktopOpener.h"

#include <QProcess>

namespace skerrow::DesktopOpener {

void open(const QUrl& target, std::function<void(bool opened)> ended)
{
    // Its own object: it outlives whatever asked, as long as the opener (and what it opened in its place) runs.
    auto* opener = new QProcess;
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::finished, opener, [opener, ended](int code, QProcess::ExitStatus status) {
        ended(status == QProcess::NormalExit && code == 0);
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, ended](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        ended(false);
        opener->deleteLater();
    });
    opener->start(QStringLiteral("xdg-open"), {target.toString(QUrl::FullyEncoded)});
}

}  // namespace skerrow::DesktopOpener
