/*
 * Keeps one image under a mutex and serves it to Qt Quick under a number that changes with each
 * new image. A caller stores with keep and asks sourceFor for an address; when a view loads that
 * address, the provider's requestImage takes the number from its end, fetches the image by it and
 * draws it at the size asked for.
 */
#include "Skerrow/Features/Screenshots/ScreenshotThumbnail.h"

#include <QPainter>
#include <QPainterPath>

namespace skerrow {

void ScreenshotThumbnail::keep(const std::string& path, QImage image)
{
    const std::lock_guard lock(m_mutex);
    m_path = path;
    m_image = std::move(image);
    // A new number gives a new address; under an unchanged one, QML's image cache could go on
    // showing the former picture.
    ++m_number;
}

QString ScreenshotThumbnail::sourceFor(const std::string& path) const
{
    const std::lock_guard lock(m_mutex);
    if (m_image.isNull() || path != m_path) return {};
    return QStringLiteral("image://%1/%2").arg(QLatin1String(providerName)).arg(m_number);
}

QImage ScreenshotThumbnail::image(const QString& id) const
{
    const std::lock_guard lock(m_mutex);
    // A late request for a replaced image gets a null one, not the new picture under the old
    // address.
    if (id != QString::number(m_number)) return {};
    return m_image;
}

ScreenshotThumbnailProvider::ScreenshotThumbnailProvider(std::shared_ptr<const ScreenshotThumbnail> thumbnail)
    : QQuickImageProvider(QQuickImageProvider::Image), m_thumbnail(std::move(thumbnail))
{
}

QImage ScreenshotThumbnailProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QImage image = m_thumbnail->image(id);
    // A size with either side at zero or below counts as empty, so a view that names no size gets
    // the image whole, without rounded corners.
    if (image.isNull() || requestedSize.isEmpty()) {
        if (size) *size = image.size();
        return image;
    }
    // Fills the frame, cut at its middle, with corners of 4 points in a 30 by 20 point frame.
    const QImage filled = image.scaled(requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage out(requestedSize, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = requestedSize.height() / 5.0;
    QPainterPath corners;
    corners.addRoundedRect(QRectF(QPointF(0, 0), requestedSize), radius, radius);
    painter.setClipPath(corners);
    // Half the overhang falls outside on each side: 1600 by 900 asked for at 60 by 40 scales to 71
    // by 40 and is drawn from x = -5.5.
    painter.drawImage(
        QPointF((requestedSize.width() - filled.width()) / 2.0, (requestedSize.height() - filled.height()) / 2.0),
        filled);
    painter.end();
    if (size) *size = out.size();
    return out;
}

}  // namespace skerrow
