#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QColor>
#include <QEasingCurve>
#include <QVariantAnimation>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace skerrow {

/// The timer ring's ticks, painted as one picture: `ticks` holds each tick's centre and angle ({x, y, rotation}
/// in points and degrees), the first `lit` in `tint`, the rest in `offColor`, the lit ones at 0.4 opacity while
/// `dimmed`. A tick that changes colour fades to it over `duration` with `easing` while `animated`. One item
/// rather than one per tick: the open island hands every pointer move to each of its items.
class TickMarks : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList ticks READ ticks WRITE setTicks NOTIFY changed)
    Q_PROPERTY(qreal tickLength READ tickLength WRITE setTickLength NOTIFY changed)
    Q_PROPERTY(qreal tickThickness READ tickThickness WRITE setTickThickness NOTIFY changed)
    Q_PROPERTY(int lit READ lit WRITE setLit NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY changed)
    Q_PROPERTY(QColor offColor READ offColor WRITE setOffColor NOTIFY changed)
    Q_PROPERTY(bool dimmed READ dimmed WRITE setDimmed NOTIFY changed)
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY changed)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY changed)
    Q_PROPERTY(QEasingCurve easing READ easing WRITE setEasing NOTIFY changed)
public:
    explicit TickMarks(QQuickItem* parent = nullptr);

    QVariantList ticks() const { return m_ticks; }
    void setTicks(const QVariantList& ticks);
    qreal tickLength() const { return m_length; }
    void setTickLength(qreal length);
    qreal tickThickness() const { return m_thickness; }
    void setTickThickness(qreal thickness);
    int lit() const { return m_lit; }
    void setLit(int lit);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    QColor offColor() const { return m_offColor; }
    void setOffColor(const QColor& color);
    bool dimmed() const { return m_dimmed; }
    void setDimmed(bool dimmed);
    bool animated() const { return m_animated; }
    void setAnimated(bool animated);
    int duration() const { return m_fade.duration(); }
    void setDuration(int duration);
    QEasingCurve easing() const { return m_fade.easingCurve(); }
    void setEasing(const QEasingCurve& easing);

    /// The colour tick `index` is painted in now, before the dimming.
    Q_INVOKABLE QColor shownColor(int index) const;

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    /// Each tick fades from the colour it shows now to the one its state gives.
    void retarget();

    QVariantList m_ticks;
    qreal m_length = 9;
    qreal m_thickness = 2.5;
    int m_lit = 0;
    QColor m_tint = Qt::white;
    QColor m_offColor = Qt::gray;
    bool m_dimmed = false;
    bool m_animated = true;
    std::vector<QColor> m_from;
    std::vector<QColor> m_to;
    QVariantAnimation m_fade;
};

}  // namespace skerrow
