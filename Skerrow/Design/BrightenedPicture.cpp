#include "Skerrow/Design/BrightenedPicture.h"

#include "SkerrowKit/Design/ButtonFeedback.h"

#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>
#include <utility>

namespace skerrow {

BrightenedPicture::BrightenedPicture(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    m_retake.setSingleShot(true);
    m_retake.setInterval(1000);
    connect(&m_retake, &QTimer::timeout, this, &BrightenedPicture::takePicture);
}

void BrightenedPicture::setLabel(QQuickItem* label)
{
    if (m_label == label) return;
    if (m_label) m_label->disconnect(this);
    m_label = label;
    if (m_label) {
        connect(m_label, &QQuickItem::widthChanged, this, &BrightenedPicture::takePicture);
        connect(m_label, &QQuickItem::heightChanged, this, &BrightenedPicture::takePicture);
    }
    emit labelChanged();
    takePicture();
}

void BrightenedPicture::setBrightness(qreal brightness)
{
    if (qFuzzyCompare(m_brightness, brightness)) return;
    m_brightness = brightness;
    emit brightnessChanged();
    brighten();
}

void BrightenedPicture::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) followFrames(value.window);
}

// Whatever changed the label drew a frame: the picture is taken again a second after one, except after the frame
// that takes it, which draws the label as it stands. Not at every frame: under the snow, a large label such as
// the empty tray's would be taken and brightened at the snow's rate, each picture a frame of its own.
void BrightenedPicture::followFrames(QQuickWindow* window)
{
    disconnect(m_frames);
    m_retake.stop();
    if (!window) return;
    m_frames = connect(window, &QQuickWindow::frameSwapped, this, [this] {
        if (!m_grab && !m_retake.isActive()) m_retake.start();
    });
    takePicture();
}

void BrightenedPicture::takePicture()
{
    if (!m_label || !window() || m_grab) return;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize size(qCeil(m_label->width() * ratio), qCeil(m_label->height() * ratio));
    if (size.isEmpty()) return;
    m_grab = m_label->grabToImage(size);
    if (m_grab) connect(m_grab.data(), &QQuickItemGrabResult::ready, this, &BrightenedPicture::pictureTaken);
}

void BrightenedPicture::pictureTaken()
{
    QImage taken = m_grab->image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The result is the sender: it goes with the next one.
    m_spent = std::exchange(m_grab, {});
    if (taken == m_taken) return;
    m_taken = std::move(taken);
    brighten();
}

void BrightenedPicture::brighten()
{
    if (m_taken.isNull()) return;
    const bool wasCovering = isCovering();
    m_shown = m_taken;
    for (int y = 0; y < m_shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_shown.scanLine(y));
        for (int x = 0; x < m_shown.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            line[x] = qRgba(ButtonFeedback::brightened(qRed(line[x]), alpha, m_brightness),
                            ButtonFeedback::brightened(qGreen(line[x]), alpha, m_brightness),
                            ButtonFeedback::brightened(qBlue(line[x]), alpha, m_brightness), alpha);
        }
    }
    m_newTexture = true;
    update();
    if (!wasCovering) emit coveringChanged();
}

QSGNode* BrightenedPicture::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    if (m_shown.isNull()) {
        delete node;
        return nullptr;
    }
    auto* image = static_cast<QSGImageNode*>(node);
    if (!image) {
        image = window()->createImageNode();
        image->setOwnsTexture(true);
        image->setFiltering(QSGTexture::Linear);
    }
    if (m_newTexture) {
        image->setTexture(window()->createTextureFromImage(m_shown));
        m_newTexture = false;
    }
    image->setRect(boundingRect());
    return image;
}

}  // namespace skerrow
