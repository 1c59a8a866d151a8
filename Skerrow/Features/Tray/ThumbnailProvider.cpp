/*
 * Serves picture thumbnails to Qt Quick without blocking its threads. source builds an image URL
 * holding the frame height and the path; requestImageResponse takes it apart and starts a
 * ThumbnailRead on a small pool. The read loads and frames the picture, then signals the
 * ThumbnailResponse, which keeps the image until Qt asks for its texture.
 */
#include "Skerrow/Features/Tray/ThumbnailProvider.h"

#include "Skerrow/Features/Tray/TrayImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QRunnable>
#include <QThread>
#include <QUrl>

namespace skerrow {
namespace {

/// One request: the file is read on the provider's pool and the response hears of it on its own thread; a
/// response the views have given up meanwhile hears nothing.
class ThumbnailRead : public QObject, public QRunnable {
    Q_OBJECT
public:
    ThumbnailRead(QString path, QSize size, double radius) : m_path(std::move(path)), m_size(size), m_radius(radius) {}
    void run() override
    {
        const QImage image = ThumbnailProvider::thumbnail(m_path);
        // Never a null picture: the views would take it for an error and say so.
        const QSize size = m_size.isEmpty() ? (image.isNull() ? QSize(1, 1) : image.size()) : m_size;
        emit done(ThumbnailProvider::framed(image, size, m_radius));
    }

signals:
    void done(const QImage& image);

private:
    QString m_path;
    QSize m_size;
    double m_radius;
};

class ThumbnailResponse : public QQuickImageResponse {
    Q_OBJECT
public:
    ThumbnailResponse(QThreadPool& pool, QString path, QSize size, double radius)
    {
        auto* read = new ThumbnailRead(std::move(path), size, radius);
        // Connected before the read starts, so its signal cannot be missed. With this as context,
        // the lambda runs on the response's thread and the connection goes away with the response.
        connect(read, &ThumbnailRead::done, this, [this](const QImage& image) {
            m_image = image;
            emit finished();
        });
        // The pool deletes the read once it has run, QRunnable's default.
        pool.start(read);
    }
    QQuickTextureFactory* textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }

private:
    QImage m_image;
};

}  // namespace

ThumbnailProvider::ThumbnailProvider()
{
    m_work.setMaxThreadCount(2);
    m_work.setThreadPriority(QThread::LowPriority);
}

ThumbnailProvider::~ThumbnailProvider()
{
    // Drops reads that have not started, then waits for the running ones.
    m_work.clear();
    m_work.waitForDone();
}

QString ThumbnailProvider::source(const QString& path, int frameHeight)
{
    // Encoding the path turns its slashes into %2F, so the first plain slash separates height from
    // path: "/a b.png" at 90 becomes "90/%2Fa%20b.png".
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(providerName))
        .arg(frameHeight)
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(path)));
}

QQuickImageResponse* ThumbnailProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    // Without a slash the height is 0 and the whole id is the path, which gives square corners.
    const int frameHeight = slash > 0 ? id.left(slash).toInt() : 0;
    const QString path = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
    // Scales the corner from frame points to requested pixels: a frame of 40 requested at 80
    // doubles it.
    const double radius = frameHeight > 0 && !requestedSize.isEmpty()
                              ? cornerPoints * requestedSize.height() / frameHeight
                              : 0;
    return new ThumbnailResponse(m_work, path, requestedSize.isEmpty() ? QSize() : requestedSize, radius);
}

QImage ThumbnailProvider::thumbnail(const QString& path)
{
    const auto loaded = TrayImages::loadScaled(path.toStdString(), maxPixels, nullptr);
    return loaded ? loaded->image : QImage();
}

QImage ThumbnailProvider::framed(const QImage& image, const QSize& size, double radius)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (image.isNull()) return out;
    // Covers the frame and crops the overflow: 400 by 200 into 100 by 100 becomes 200 by 100,
    // drawn from x = (100 - 200) / 2 = -50.
    const QImage filled = image.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    painter.setClipPath(corners);
    painter.drawImage(QPointF((size.width() - filled.width()) / 2.0, (size.height() - filled.height()) / 2.0), filled);
    return out;
}

}  // namespace skerrow

#include "ThumbnailProvider.moc"
