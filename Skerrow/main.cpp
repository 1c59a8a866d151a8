#include "Skerrow/Platform/X11WindowHints.h"

#include <QApplication>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickView>
#include <QRegion>
#include <QScreen>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Skerrow_ShellPlugin)

int main(int argc, char* argv[])
{
    QQuickWindow::setDefaultAlphaBuffer(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimlet"));
    QApplication::setOrganizationDomain(QStringLiteral("vardel.com"));
    QApplication::setQuitOnLastWindowClosed(false);

    constexpr int barWidth = 200;
    constexpr int barHeight = 28;

    QQuickView island;
    island.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                    Qt::NoDropShadowWindowHint);
    island.setColor(Qt::transparent);
    island.setResizeMode(QQuickView::SizeRootObjectToView);
    island.setSource(QUrl(QStringLiteral("qrc:/Skerrow/Shell/qml/IslandBar.qml")));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    island.setGeometry(screen.x() + (screen.width() - barWidth) / 2, screen.y(), barWidth, barHeight);

    // Without a compositor X draws the transparent corners black: shape the window to the bar.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, barWidth, barHeight), 10, 10);
    island.setMask(QRegion(rounded.toFillPolygon().toPolygon()).united(QRect(0, 0, barWidth, barHeight / 2)));

    island.create();
    skerrow::applyPanelHints(island);
    island.show();
    skerrow::applyPanelHints(island);
    return QApplication::exec();
}
