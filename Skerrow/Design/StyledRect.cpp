/*
 * Paints rounded rectangles and their soft shadows. A setter stores its value through `assign` and
 * emits `changed` only if it differs, and the constructors tie `changed` to `update`, so a repaint
 * follows. `StyledRect` draws its fill and then its outline straight onto the painter;
 * `SoftShadow` draws its shape into an image of its own, blurs the alpha, tints it and draws the
 * result.
 */
#include "Skerrow/Design/StyledRect.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace skerrow {
namespace {

// The radius is held between 0 and half the shorter side: a 100 by 20 rectangle with radius 50
// gets 10, a pill.
QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

/// One pass of a box blur over the alpha of a premultiplied image, along rows or columns.
void boxBlur(QImage& image, int radius, bool rows)
{
    if (radius < 1) return;
    const int width = image.width();
    const int height = image.height();
    const int lines = rows ? height : width;
    const int length = rows ? width : height;
    // A copy of the line's alpha, since results are written over the pixels that later sums still
    // need.
    std::vector<int> alpha(static_cast<std::size_t>(length));
    for (int line = 0; line < lines; ++line) {
        const auto at = [&](int i) -> QRgb& {
            // For columns `line` is x and `i` is y. Pixels are read as `QRgb`, so the image must
            // have a 32-bit format.
            return reinterpret_cast<QRgb*>(image.scanLine(rows ? line : i))[rows ? i : line];
        };
        for (int i = 0; i < length; ++i) alpha[static_cast<std::size_t>(i)] = qAlpha(at(i));
        int sum = 0;
        const int window = 2 * radius + 1;
        // The sum around the first pixel; places outside the image count as transparent.
        for (int i = -radius; i <= radius; ++i) sum += i >= 0 && i < length ? alpha[static_cast<std::size_t>(i)] : 0;
        for (int i = 0; i < length; ++i) {
            // The sum slides along by one pixel leaving and one entering. With radius 1 and alphas
            // 0, 255, 255 the sums are 255, 510, 510, and divided by 3 they give 85, 170, 170.
            const int value = sum / window;
            at(i) = qRgba(0, 0, 0, value);
            const int leaving = i - radius;
            const int entering = i + radius + 1;
            if (leaving >= 0) sum -= alpha[static_cast<std::size_t>(leaving)];
            if (entering < length) sum += alpha[static_cast<std::size_t>(entering)];
        }
    }
}

/// Stores a property's new value; whether it changed.
template <typename T>
bool assign(T& member, const T& value)
{
    if constexpr (std::is_floating_point_v<T>) {
        // The comparison is relative, so 0 matches only 0 and even a tiny step away from it is
        // stored.
        if (qFuzzyCompare(member, value)) return false;
    } else {
        if (member == value) return false;
    }
    member = value;
    return true;
}

}  // namespace

StyledRect::StyledRect(QQuickItem* parent) : ShownPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &StyledRect::changed, this, [this] { update(); });
}

void StyledRect::setRadius(qreal radius)
{
    if (assign(m_radius, radius)) emit changed();
}

void StyledRect::setFill(const ThemeStyle& fill)
{
    if (assign(m_fill, fill)) emit changed();
}

void StyledRect::setStroke(const ThemeStyle& stroke)
{
    if (assign(m_stroke, stroke)) emit changed();
}

void StyledRect::setStrokeWidth(qreal width)
{
    if (assign(m_strokeWidth, width)) emit changed();
}

QBrush StyledRect::brush(const ThemeStyle& style, const QRectF& rect)
{
    const auto colors = style.colors();
    // A style without colours draws nothing.
    if (colors.isEmpty()) return Qt::NoBrush;
    if (style.flat() || colors.size() == 1) return colors.constFirst();
    QLinearGradient gradient;
    switch (style.direction()) {
    case ThemeStyle::LeadingToTrailing: gradient = QLinearGradient(rect.topLeft(), rect.topRight()); break;
    case ThemeStyle::TopToBottom: gradient = QLinearGradient(rect.topLeft(), rect.bottomLeft()); break;
    case ThemeStyle::TopLeadingToBottomTrailing: gradient = QLinearGradient(rect.topLeft(), rect.bottomRight()); break;
    case ThemeStyle::Flat: break;
    }
    const auto positions = style.positions();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // A colour without a position of its own goes to the gradient's end.
        gradient.setColorAt(i < positions.size() ? positions[i] : 1.0, colors[i]);
    }
    return gradient;
}

void StyledRect::paint(QPainter* painter)
{
    const QRectF box = boundingRect();
    if (box.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush(m_fill, box));
    painter->drawPath(roundedRect(box, m_radius));
    if (m_strokeWidth > 0 && !m_stroke.colors().isEmpty()) {
        // The line's middle runs half its width inside the edge, so all of it lies within the shape.
        const qreal half = m_strokeWidth / 2;
        const QRectF inner = box.adjusted(half, half, -half, -half);
        // The brush spans the whole box, not the inset line, so the outline's gradient runs from
        // the same corners as the fill's.
        QPen pen(brush(m_stroke, box), m_strokeWidth);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The radius shrinks with the inset: radius 12 and width 2 give a middle line of 11, whose
        // outer edge keeps the 12 of the fill.
        painter->drawPath(roundedRect(inner, m_radius - half));
    }
}

SoftShadow::SoftShadow(QQuickItem* parent) : ShownPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &SoftShadow::changed, this, [this] { update(); });
}

void SoftShadow::setRadius(qreal radius)
{
    if (assign(m_radius, radius)) emit changed();
}

void SoftShadow::setBlur(qreal blur)
{
    if (assign(m_blur, blur)) emit changed();
}

void SoftShadow::setColor(const QColor& color)
{
    if (assign(m_color, color)) emit changed();
}

void SoftShadow::setOffsetX(qreal offset)
{
    if (assign(m_offsetX, offset)) emit changed();
}

void SoftShadow::setOffsetY(qreal offset)
{
    if (assign(m_offsetY, offset)) emit changed();
}

qreal SoftShadow::spread() const
{
    // The blur's deviation is blur / 2, so blur * 1.5 is three deviations. The larger offset is
    // added on every side: blur 8 with offsets 0 and 3 gives 12 + 3 = 15.
    return std::ceil(m_blur * 1.5 + std::max(std::abs(m_offsetX), std::abs(m_offsetY)));
}

void SoftShadow::paint(QPainter* painter)
{
    const QRectF box = boundingRect();
    const qreal edge = spread();
    // Takes the margins off again to get the shape's own frame, then moves it.
    const QRectF shape = box.adjusted(edge, edge, -edge, -edge).translated(m_offsetX, m_offsetY);
    if (shape.isEmpty()) return;

    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The mask is measured in device pixels, so that the shadow stays sharp enough on dense
    // screens.
    QImage mask((box.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        // The block ends this painter before the blur writes to the pixels directly.
        QPainter drawing(&mask);
        drawing.setRenderHint(QPainter::Antialiasing);
        drawing.scale(scale, scale);
        drawing.setPen(Qt::NoPen);
        drawing.setBrush(Qt::black);
        drawing.drawPath(roundedRect(shape, m_radius));
    }
    // Three box passes come close to a gaussian of deviation blur / 2.
    const double sigma = m_blur / 2 * scale;
    // Three passes of width w have a variance of (w * w - 1) / 4; solved for w = 2 * radius + 1,
    // this gives the radius. Blur 8 at scale 1 has sigma 4, and (sqrt(65) - 1) / 2 = 3.53 rounds
    // to 4.
    const int radius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, radius, true);
        boxBlur(mask, radius, false);
    }
    QPainter tint(&mask);
    // Keeps the mask's alpha and takes the colour, multiplying the two alphas: 102 under a full
    // mask stays 102, under half a mask about 51.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(mask.rect(), m_color);
    tint.end();
    // Makes the image count in points again; without it the shadow would be drawn `scale` times
    // too large.
    mask.setDevicePixelRatio(scale);
    painter->drawImage(box.topLeft(), mask);
}

}  // namespace skerrow
