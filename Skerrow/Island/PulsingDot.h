#pragma once

#include "Skerrow/Island/SteppedGlyph.h"

namespace skerrow {

/// An 8-point dot with a faint glow round it, swelling and shrinking once over its `frameCount` steps, eased in and
/// out: at rest at step 0, fullest half way. The glow is the dot's colour at a quarter; the item is 18 points wide,
/// the glow at its fullest.
class PulsingDot : public skerrow::SteppedGlyph {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PulsingDot(QQuickItem* parent = nullptr);

    /// How far the pulse has swollen at `frame` of `frameCount`, from 0 at rest to 1.
    static qreal swing(int frame, int frameCount);

protected:
    void drawFrame(QPainter& painter, int frame) const override;
};

}  // namespace skerrow
