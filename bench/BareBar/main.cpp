// The baseline of the benchmarks: one frameless 356 x 31 Qt Quick bar and nothing else, on QGuiApplication
// alone. With "--snow", the baseline of the open island's snow: a bare 780 x 348 window whose 34 dots move at
// 24 Hz. With "--spinner", the closed island's spinner: the bar with a twelve-spoke spinner turning a spoke every
// twelfth of a second. With "--still", the open island's size and nothing that moves: the baseline of the pointer
// moving over the open island. With "--pulse", a waiting request's dot swelling and shrinking in twelve steps a second.
// With "--bars", the audio bars: five bars at 30 Hz levels. It draws with the renderer Qt picks, or the one
// QT_QUICK_BACKEND names.
#include <QGuiApplication>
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
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    const bool snow = arguments.contains(QStringLiteral("--snow"));
    const bool open = snow || arguments.contains(QStringLiteral("--still"));
    const int barWidth = open ? 780 : 356;
    const int barHeight = open ? 348 : 31;

    QQuickView island;
    island.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    island.setColor(Qt::transparent);
    island.setResizeMode(QQuickView::SizeRootObjectToView);
    island.setInitialProperties({{QStringLiteral("open"), open},
                                 {QStringLiteral("snow"), snow},
                                 {QStringLiteral("spinner"), arguments.contains(QStringLiteral("--spinner"))},
                                 {QStringLiteral("pulse"), arguments.contains(QStringLiteral("--pulse"))},
                                 {QStringLiteral("bars"), arguments.contains(QStringLiteral("--bars"))}});
    island.setSource(QUrl(QStringLiteral("qrc:/Bench/BareBar/BareBar/BareBar.qml")));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    island.setGeometry(screen.x() + (screen.width() - barWidth) / 2, screen.y(), barWidth, barHeight);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, barWidth, barHeight), 10, 10);
    island.setMask(QRegion(rounded.toFillPolygon().toPolygon()).united(QRect(0, 0, barWidth, barHeight / 2)));

    QObject::connect(
        &island, &QQuickWindow::frameSwapped, &island, [] { qCDebug(startLog, "first frame swapped"); },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    island.show();
    return QGuiApplication::exec();
}
