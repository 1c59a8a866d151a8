// A real X client that drags files: a press in its window starts a drag of the files named on the command line.
// It prints what the window under the pointer accepts whenever that changes, and the drop's outcome at the end.
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QUrl>

#include <cstdio>

namespace {

class DragSource : public QRasterWindow {
public:
    explicit DragSource(QList<QUrl> files) : m_files(std::move(files)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_files);
        drag->setMimeData(data);
        // What the window under the pointer last answered: a release while it refuses is no drop.
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            std::printf("drag accepted %s\n", action == Qt::CopyAction ? "copy" : "nothing");
            std::fflush(stdout);
        });
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("drag ended %s\n", action == Qt::CopyAction ? "copied" : "ignored");
        std::fflush(stdout);
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkGreen); }

private:
    QList<QUrl> m_files;
};

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) return 2;
    QList<QUrl> files;
    for (int i = 1; i < argc; ++i) files.append(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])));
    DragSource window(std::move(files));
    window.setTitle(QStringLiteral("drag source"));
    window.setGeometry(100, 600, 200, 200);
    window.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
