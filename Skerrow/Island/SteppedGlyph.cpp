/*
 * Draws a glyph's frames into images on demand, uploads them as textures and lets one image node
 * show the frame picked by the step. A step change only asks for a repaint, while a change of
 * colour, size or frame count empties the picture list. An empty list is the signal, read at the
 * next paint, that the node's textures are stale too.
 */
#include "Skerrow/Island/SteppedGlyph.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>
#include <QtMath>
#include <memory>

namespace skerrow {
namespace {

// Antialiasing may reach a little past the item's edge.
constexpr qreal margin = 1;

/// The glyph's pictures as textures, with the image node that shows one of them.
class GlyphNode : public QSGNode {
public:
    // Owned here, as the image node doesn't own its texture by default; deleting the node frees
    // them.
    std::vector<std::unique_ptr<QSGTexture>> textures;
    QSGImageNode* image = nullptr;
};

}  // namespace

SteppedGlyph::SteppedGlyph(int frameCount, QQuickItem* parent) : QQuickItem(parent), m_frameCount(frameCount)
{
    setFlag(ItemHasContents);
}

void SteppedGlyph::setStep(int step)
{
    if (m_step == step) return;
    m_step = step;
    emit stepChanged();
    update();
}

void SteppedGlyph::setFrameCount(int count)
{
    // Keeps the last index, count - 1, at 0 or above.
    count = qMax(count, 1);
    if (m_frameCount == count) return;
    m_frameCount = count;
    emit frameCountChanged();
    redraw();
}

void SteppedGlyph::setColor(const QColor& color)
{
    if (m_color == color) return;
    m_color = color;
    emit colorChanged();
    redraw();
}

void SteppedGlyph::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone leaves the pictures valid.
    if (newGeometry.size() != oldGeometry.size()) redraw();
}

void SteppedGlyph::redraw()
{
    m_pictures.clear();
    update();
}

QImage SteppedGlyph::picture(int frame, qreal ratio) const
{
    // The margin counts on both sides: a 16 by 16 item at ratio 1.5 gives 18 * 1.5 = 27 pixels
    // each way.
    const QSizeF points = size() + QSizeF(2 * margin, 2 * margin);
    QImage image(qCeil(points.width() * ratio), qCeil(points.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    painter.translate(margin, margin);
    drawFrame(painter, frame);
    return image;
}

QSGNode* SteppedGlyph::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    if (width() <= 0 || height() <= 0) {
        delete oldNode;
        return nullptr;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    if (ratio != m_ratio) m_pictures.clear();
    auto* node = static_cast<GlyphNode*>(oldNode);
    if (!node) {
        node = new GlyphNode;
        node->image = window()->createImageNode();
        node->image->setFiltering(QSGTexture::Linear);
        node->appendChildNode(node->image);
    }
    if (m_pictures.empty()) {
        m_ratio = ratio;
        m_pictures.resize(m_frameCount);
        node->textures.clear();
    }
    // A new node starts without textures even when the pictures survive, and fills them from those
    // images.
    if (node->textures.empty()) node->textures.resize(m_frameCount);
    // A step is drawn the first time it shows: a glyph made while hidden costs one picture, not all of them.
    const int frame = qBound(0, m_step, m_frameCount - 1);
    if (m_pictures[frame].isNull()) m_pictures[frame] = picture(frame, ratio);
    auto& texture = node->textures[frame];
    if (!texture) texture.reset(window()->createTextureFromImage(m_pictures[frame]));
    node->image->setTexture(texture.get());
    // Grown by the same margin as the picture, so the glyph's own points land on the item's.
    node->image->setRect(boundingRect().adjusted(-margin, -margin, margin, margin));
    return node;
}

}  // namespace skerrow
