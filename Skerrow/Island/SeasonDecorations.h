#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"
#include "Skerrow/Island/AmbientTimer.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <atomic>

namespace skerrow {

/// What the painted season decorations share: they fill their frame, take no pointer, and redraw on a timer that
/// stops while they are inactive, hidden or under reduced motion (still drawing once). They may be clipped to the
/// island's shape by its two radii. (The snow moves drawn flakes instead: `SnowfallLayer`.)
class SeasonDecoration : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY changed)
    /// Redraws so far; for tests and the benchmark.
    Q_PROPERTY(int frames READ frames)
public:
    SeasonDecoration(int interval, QQuickItem* parent);

    bool active() const { return m_active; }
    void setActive(bool active);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal topRadius() const { return m_topRadius; }
    void setTopRadius(qreal radius);
    int frames() const { return m_frames.load(); }

    void paint(QPainter* painter) override;

signals:
    void changed();

protected:
    /// Seconds since 2001-01-01 UTC, or 0 under reduced motion.
    double time() const;
    virtual void draw(QPainter& painter, double time) = 0;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    AmbientTimer m_timer;
    bool m_active = false;
    bool m_reduceMotion = false;
    qreal m_radius = 0;
    qreal m_topRadius = 0;
    /// Painting may run on the render thread.
    std::atomic<int> m_frames = 0;
};

/// The vice look's sun low on the trailing side, breathing 3 % once every 4 seconds, with five bands erased from
/// its lower half; at most 30 frames a second, only on a layer larger than 120 × 80 points.
class ViceSkyOverlay : public skerrow::SeasonDecoration {
    Q_OBJECT
    QML_ELEMENT
    /// The sun's gradient, top to bottom.
    Q_PROPERTY(QColor sunTop READ sunTop WRITE setSunTop NOTIFY changed)
    Q_PROPERTY(QColor sunBottom READ sunBottom WRITE setSunBottom NOTIFY changed)
public:
    explicit ViceSkyOverlay(QQuickItem* parent = nullptr);

    QColor sunTop() const { return m_top; }
    void setSunTop(const QColor& color);
    QColor sunBottom() const { return m_bottom; }
    void setSunBottom(const QColor& color);

protected:
    void draw(QPainter& painter, double time) override;

private:
    QColor m_top;
    QColor m_bottom;
};

/// The christmas look's frosty horizon: a glow rising from the bottom edge, a glinting line, a faint warm light
/// from the top trailing corner and a dark scrim on the lowest 30 %.
class FrostHorizon : public skerrow::SeasonDecoration {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor frost READ frost WRITE setFrost NOTIFY changed)
    Q_PROPERTY(QColor candle READ candle WRITE setCandle NOTIFY changed)
    Q_PROPERTY(QColor scrim READ scrim WRITE setScrim NOTIFY changed)
public:
    explicit FrostHorizon(QQuickItem* parent = nullptr);

    QColor frost() const { return m_frost; }
    void setFrost(const QColor& color);
    QColor candle() const { return m_candle; }
    void setCandle(const QColor& color);
    QColor scrim() const { return m_scrim; }
    void setScrim(const QColor& color);

protected:
    void draw(QPainter& painter, double time) override;

private:
    QColor m_frost;
    QColor m_candle;
    QColor m_scrim;
};

}  // namespace skerrow
