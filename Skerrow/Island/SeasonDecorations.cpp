/*
 * Paints the season decorations with QPainter. The base class holds the shared properties, the
 * timer and the clip, and each subclass supplies draw(). A setter that changes a value emits
 * changed(), whose handler lets the timer follow the new state and asks for a repaint; paint()
 * then counts the frame, clips, and calls draw() with the time. Visibility and scene changes reach
 * the timer through itemChange() instead.
 */
#include "Skerrow/Island/SeasonDecorations.h"

#include "Skerrow/Island/FadedColor.h"
#include "Skerrow/Island/IslandPaths.h"
#include "SkerrowKit/Design/ViceMotion.h"
#include "SkerrowKit/Support/Assign.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace skerrow {

SeasonDecoration::SeasonDecoration(int interval, QQuickItem* parent)
    : ShownPaintedItem(parent), m_timer(interval, [this] { update(); })
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &SeasonDecoration::changed, this, [this] {
        // Every property lands here, colours included. The update() draws the new state once even
        // when the timer stands still.
        m_timer.follow(*this, m_active, m_reduceMotion);
        update();
    });
}

void SeasonDecoration::setActive(bool active)
{
    if (assign(m_active, active)) emit changed();
}

void SeasonDecoration::setReduceMotion(bool reduce)
{
    if (assign(m_reduceMotion, reduce)) emit changed();
}

void SeasonDecoration::setRadius(qreal radius)
{
    if (assign(m_radius, radius)) emit changed();
}

void SeasonDecoration::setTopRadius(qreal radius)
{
    if (assign(m_topRadius, radius)) emit changed();
}

void SeasonDecoration::itemChange(ItemChange change, const ItemChangeData& value)
{
    ShownPaintedItem::itemChange(change, value);
    // Neither change emits changed(), so the timer is told here.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) m_timer.follow(*this, m_active, m_reduceMotion);
}

double SeasonDecoration::time() const { return AmbientTimer::time(m_reduceMotion); }

void SeasonDecoration::paint(QPainter* painter)
{
    ++m_frames;
    painter->setRenderHint(QPainter::Antialiasing);
    // With both radii at 0 no clip is set, and draw() may paint the whole rectangle.
    if (m_radius > 0 || m_topRadius > 0) {
        painter->setClipPath(IslandPaths::body(QRectF(0, 0, width(), height()), m_radius, m_topRadius));
    }
    draw(*painter, time());
}

ViceSkyOverlay::ViceSkyOverlay(QQuickItem* parent) : SeasonDecoration(1000 / 30, parent) {}

void ViceSkyOverlay::setSunTop(const QColor& color)
{
    if (assign(m_top, color)) emit changed();
}

void ViceSkyOverlay::setSunBottom(const QColor& color)
{
    if (assign(m_bottom, color)) emit changed();
}

void ViceSkyOverlay::draw(QPainter& painter, double t)
{
    const double w = width();
    const double h = height();
    // Written as a negation so that a NaN size also returns; exactly 120 × 80 draws nothing.
    if (!(w > 120 && h > 80)) return;
    const double k = ViceMotion::sunScale(t, reduceMotion());
    // The radius stops growing at 64. At h = 200 it is 52, with the centre 83.2 from the right and
    // 28.6 above the bottom, so the sun's lowest 23.4 points fall outside the item.
    const double r = std::min(0.26 * h, 64.0);
    const QPointF centre(w - 1.6 * r, h - 0.55 * r);

    // The sun goes into a layer of its own, so the bands erase the sun and not the sky below.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // Rounded up so that a fractional size is still covered: 301 points at a ratio of 1.25 need
    // 376.25 pixels and get 377.
    QImage layer(QSize(std::ceil(w * ratio), std::ceil(h * ratio)), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // The block ends this painter before the layer is drawn onto the item.
        QPainter sun(&layer);
        sun.setRenderHint(QPainter::Antialiasing);
        sun.translate(centre);
        // Scaled after the move to the centre, so the sun and its bands breathe about that point.
        sun.scale(k, k);
        QLinearGradient gradient(0, -r, 0, r);
        gradient.setColorAt(0, m_top);
        gradient.setColorAt(1, m_bottom);
        sun.setPen(Qt::NoPen);
        sun.setBrush(gradient);
        sun.drawEllipse(QPointF(0, 0), r, r);
        sun.setCompositionMode(QPainter::CompositionMode_Clear);
        // Clear mode makes the pixels transparent whatever the colour, so the black never shows.
        // Bands thicken downwards: at r = 52 the first starts 4.16 below the centre and is 1.5
        // high, the last starts at 45.76 and is 10.3 high, running past the disc's edge.
        for (int j = 0; j < 5; ++j) sun.fillRect(QRectF(-r, r * (0.08 + 0.2 * j), 2 * r, 1.5 + 2.2 * j), Qt::black);
    }
    // The opacity applies to the finished layer as a whole.
    painter.setOpacity(0.7);
    painter.drawImage(QPointF(0, 0), layer);
}

FrostHorizon::FrostHorizon(QQuickItem* parent) : SeasonDecoration(0, parent) {}

void FrostHorizon::setFrost(const QColor& color)
{
    if (assign(m_frost, color)) emit changed();
}

void FrostHorizon::setCandle(const QColor& color)
{
    if (assign(m_candle, color)) emit changed();
}

void FrostHorizon::setScrim(const QColor& color)
{
    if (assign(m_scrim, color)) emit changed();
}

// The time is ignored: the picture depends only on the size and the colours. The scrim comes last,
// so it also darkens the glow and the line.
void FrostHorizon::draw(QPainter& painter, double)
{
    const double w = width();
    const double h = height();
    if (!(w > 0 && h > 0)) return;
    painter.setPen(Qt::NoPen);
    // A glow rising from the bottom edge: an ellipse 1.4 w × 0.7 h centred on it, fading at 0.55.
    {
        painter.save();
        painter.translate(w / 2, h);
        // Maps the square from -1 to 1 onto the ellipse's box, so a circular gradient comes out
        // stretched. save() and restore() keep this from the later steps, which use item
        // coordinates.
        painter.scale(1.4 * w / 2, 0.7 * h / 2);
        QRadialGradient glow(QPointF(0, 0), 0.55 * 2);
        glow.setColorAt(0, fadedColor(m_frost, 0.16));
        glow.setColorAt(1, fadedColor(m_frost, 0));
        painter.setBrush(glow);
        painter.drawRect(QRectF(-1, -1, 2, 2));
        painter.restore();
    }
    // A thin glinting line just above the bottom.
    {
        QLinearGradient line(0.1 * w, 0, 0.9 * w, 0);
        line.setColorAt(0, fadedColor(m_frost, 0));
        line.setColorAt(0.5, fadedColor(m_frost, 0.22));
        line.setColorAt(1, fadedColor(m_frost, 0));
        // Half a point thick, from h - 1.25 to h - 0.75.
        painter.fillRect(QRectF(0.1 * w, h - 1 - 0.25, 0.8 * w, 0.5), line);
    }
    // A faint warm light from the top trailing corner.
    {
        QRadialGradient candle(QPointF(w, 0), 0.45 * std::max(w, h));
        // The longer side sets the reach: 180 points on a 400 × 200 item.
        candle.setColorAt(0, fadedColor(m_candle, 0.07));
        candle.setColorAt(1, fadedColor(m_candle, 0));
        painter.fillRect(QRectF(0, 0, w, h), candle);
    }
    // A dark scrim over the lowest 30 %.
    {
        QLinearGradient scrim(0, 0, 0, h);
        // Above this first stop the gradient stays at its transparent colour, so filling the whole
        // rectangle leaves the upper 70 % as it was.
        scrim.setColorAt(0.7, fadedColor(m_scrim, 0));
        scrim.setColorAt(1, fadedColor(m_scrim, 0.5));
        painter.fillRect(QRectF(0, 0, w, h), scrim);
    }
}

}  // namespace skerrow
