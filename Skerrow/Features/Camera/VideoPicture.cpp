/*
 * Keeps the latest frame of a video sink as an image and paints it centred over the whole item.
 */
#include "Skerrow/Features/Camera/VideoPicture.h"

#include <QPainter>
#include <QVideoFrame>

namespace skerrow {

VideoPicture::VideoPicture(QQuickItem* parent) : ShownPaintedItem(parent)
{
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &VideoPicture::frameArrived);
}

void VideoPicture::frameArrived(const QVideoFrame& frame)
{
    m_frame = frame.toImage();
    update();
}

void VideoPicture::paint(QPainter* painter)
{
    if (m_frame.isNull()) return;
    // A 1920×1080 frame in a 200×200 item becomes about 356×200, drawn from x = -78.
    const QSizeF filled = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - filled.width()) / 2, (height() - filled.height()) / 2), filled);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_frame);
}

}  // namespace skerrow
