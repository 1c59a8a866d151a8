#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include "Skerrow/Design/ThemePalette.h"

#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// A rounded rectangle filled and outlined with theme styles, gradients included: the card's tinted fill and rim,
/// season strokes and gradient pills. The outline lies inside the edge.
class StyledRect : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(skerrow::ThemeStyle stroke READ stroke WRITE setStroke NOTIFY changed)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY changed)
public:
    explicit StyledRect(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    ThemeStyle fill() const { return m_fill; }
    void setFill(const ThemeStyle& fill);
    ThemeStyle stroke() const { return m_stroke; }
    void setStroke(const ThemeStyle& stroke);
    qreal strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(qreal width);

    /// The brush of a style over a rectangle.
    static QBrush brush(const ThemeStyle& style, const QRectF& rect);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    qreal m_radius = 0;
    ThemeStyle m_fill;
    ThemeStyle m_stroke;
    qreal m_strokeWidth = 0;
};

/// A soft shadow of a rounded rectangle, blurred by `blur` points and moved by the offsets. The item reaches
/// `spread` points beyond the shape on every side: fill the shape's frame with margins of -spread.
class SoftShadow : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(qreal offsetX READ offsetX WRITE setOffsetX NOTIFY changed)
    Q_PROPERTY(qreal offsetY READ offsetY WRITE setOffsetY NOTIFY changed)
    Q_PROPERTY(qreal spread READ spread NOTIFY changed)
public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal offsetX() const { return m_offsetX; }
    void setOffsetX(qreal offset);
    qreal offsetY() const { return m_offsetY; }
    void setOffsetY(qreal offset);

    qreal spread() const;

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    qreal m_radius = 0;
    qreal m_blur = 8;
    QColor m_color = QColor(0, 0, 0, 102);
    qreal m_offsetX = 0;
    qreal m_offsetY = 0;
};

}  // namespace skerrow
