#include "Skerrow/Island/PulsingDot.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace skerrow {

PulsingDot::PulsingDot(QQuickItem* parent) : SteppedGlyph(24, parent) {}

qreal PulsingDot::swing(int frame, int frameCount) { return 0.5 - 0.5 * qCos(2 * M_PI * frame / frameCount); }

// The dot grows from 0.85 to 1.25 of its 8 points; the glow's ring round its resting edge reaches 2 points out at
// rest and 5 at the fullest.
void PulsingDot::drawFrame(QPainter& painter, int frame) const
{
    const qreal swung = swing(frame, frameCount());
    const QPointF centre(width() / 2, height() / 2);
    const qreal glow = 4 + 2 + swung * 3;
    QPainterPath ring;
    ring.addEllipse(centre, glow, glow);
    ring.addEllipse(centre, 4, 4);
    QColor faint = color();
    faint.setAlphaF(0.25);
    painter.fillPath(ring, faint);
    const qreal dot = 4 * (0.85 + 0.4 * swung);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    painter.drawEllipse(centre, dot, dot);
}

}  // namespace skerrow
