// A real X client that drags a file: a press in its window starts a drag of the file named on the command line,
// and the drop's outcome is printed when the drag ends.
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
    explicit DragSource(QUrl file) : m_file(std::move(file)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({m_file});
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction);
        std::printf("drag ended %s\n", action == Qt::CopyAction ? "copied" : "ignored");
        std::fflush(stdout);
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkGreen); }

private:
    QUrl m_file;
};

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) return 2;
    DragSource window(QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])));
    window.setTitle(QStringLiteral("drag source"));
    window.setGeometry(100, 600, 200, 200);
    window.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
