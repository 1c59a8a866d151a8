#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include "Skerrow/Design/ThemePalette.h"

#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The island's own shape filling the item: top and bottom corners of their own radii, filled with a theme
/// style; or, as `outline`, the line around it that leaves out the top edge of an island hanging from the screen's
/// top. A body with a stroke draws it inside its edge.
class IslandShape : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY changed)
    Q_PROPERTY(bool outline READ outline WRITE setOutline NOTIFY changed)
    Q_PROPERTY(bool closesTop READ closesTop WRITE setClosesTop NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle stroke READ stroke WRITE setStroke NOTIFY changed)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY changed)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
public:
    explicit IslandShape(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal topRadius() const { return m_topRadius; }
    void setTopRadius(qreal radius);
    bool outline() const { return m_outline; }
    void setOutline(bool outline);
    /// The outline also runs along the top edge.
    bool closesTop() const { return m_closesTop; }
    void setClosesTop(bool closes);
    ThemeStyle fill() const { return m_fill; }
    void setFill(const ThemeStyle& fill);
    /// A flat fill, for bindings that have a colour rather than a style.
    QColor color() const { return m_fill.color(); }
    void setColor(const QColor& color);
    ThemeStyle stroke() const { return m_stroke; }
    void setStroke(const ThemeStyle& stroke);
    QColor strokeColor() const { return m_stroke.color(); }
    void setStrokeColor(const QColor& color);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    qreal m_radius = 0;
    qreal m_topRadius = 0;
    bool m_outline = false;
    bool m_closesTop = false;
    ThemeStyle m_fill;
    ThemeStyle m_stroke;
    qreal m_strokeWidth = 0;
};

}  // namespace skerrow
