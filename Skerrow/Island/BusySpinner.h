#pragma once

#include "Skerrow/Island/SteppedGlyph.h"

namespace skerrow {

/// The desktop's small busy spinner as a dark control draws it: twelve spokes round the item's circle, fading
/// behind the brightest, which `step` turns a twelfth of a turn further each.
class BusySpinner : public skerrow::SteppedGlyph {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit BusySpinner(QQuickItem* parent = nullptr);

    static constexpr int spokes = 12;

protected:
    void drawFrame(QPainter& painter, int frame) const override;
};

}  // namespace skerrow
