#include "Skerrow/Island/BusySpinner.h"

#include <QPainter>

namespace skerrow {

BusySpinner::BusySpinner(QQuickItem* parent) : SteppedGlyph(spokes, parent) {}

// On a 10-point circle a spoke is 1.5 × 3 points with round ends, from the rim inwards; the one at the top after
// `frame` twelfths of a turn is the brightest, each one before it a little fainter, down to 28 %.
void BusySpinner::drawFrame(QPainter& painter, int frame) const
{
    const qreal scale = width() / 10;
    painter.translate(width() / 2, height() / 2);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        QColor colour = color();
        colour.setAlphaF(colour.alphaF() * (1 - 0.72 * (spokes - 1 - spoke) / (spokes - 1)));
        painter.save();
        painter.rotate(30.0 * (spoke + frame));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(-0.75, -5, 1.5, 3), 0.75, 0.75);
        painter.restore();
    }
}

}  // namespace skerrow
