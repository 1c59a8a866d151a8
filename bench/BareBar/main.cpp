// The baseline of the start-up benchmark: the program as it was before the application existed, a closed
// 200 x 28 bar in a tool window and nothing else. With "--snow", the baseline of the open island's snow: a bare
// 780 x 348 window whose 34 dots move at 24 Hz. With "--spinner", the baseline of the closed island's spinner:
// the bar with a twelve-spoke spinner turning a spoke every twelfth of a second.
#include "Skerrow/Platform/X11WindowHints.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPainterPath>
#include <QQuickView>
#include <QRegion>
#include <QScreen>

namespace {
// The first swap, logged as the app logs its own for bench/startup.sh.
Q_LOGGING_CATEGORY(startLog, "com.vardel.brimlet.start")
}  // namespace

int main(int argc, char* argv[])
{
    QQuickWindow::setDefaultAlphaBuffer(true);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    const bool snow = QCoreApplication::arguments().contains(QStringLiteral("--snow"));
    const bool spinner = QCoreApplication::arguments().contains(QStringLiteral("--spinner"));
    const int barWidth = snow ? 780 : 200;
    const int barHeight = snow ? 348 : 28;

    QQuickView island;
    island.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                    Qt::NoDropShadowWindowHint);
    island.setColor(Qt::transparent);
    island.setResizeMode(QQuickView::SizeRootObjectToView);
    island.setInitialProperties({{QStringLiteral("snow"), snow}, {QStringLiteral("spinner"), spinner}});
    island.setSource(QUrl(QStringLiteral("qrc:/Bench/BareBar/BareBar/BareBar.qml")));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    island.setGeometry(screen.x() + (screen.width() - barWidth) / 2, screen.y(), barWidth, barHeight);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, barWidth, barHeight), 10, 10);
    island.setMask(QRegion(rounded.toFillPolygon().toPolygon()).united(QRect(0, 0, barWidth, barHeight / 2)));

    QObject::connect(
        &island, &QQuickWindow::frameSwapped, &island, [] { qCDebug(startLog, "first frame swapped"); },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    skerrow::presentPanel(island);
    return QApplication::exec();
}
