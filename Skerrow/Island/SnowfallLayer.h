#pragma once

#include "Skerrow/Island/AmbientTimer.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace skerrow {

/// The christmas look's falling snow: `count` flakes at `flakeScale`, moved at most 24 times a second, only on
/// a layer larger than 8 × 8 points, kept within the island's corners. Each flake is a small texture drawn once
/// and placed on whole device pixels, so a frame only moves the flakes that moved a pixel, and no frame is asked
/// for while none did. A frame that only moves flakes leaves the item clean: Qt Quick re-sends the hover to
/// whatever the pointer rests on after every frame that changed an item.
class SnowfallLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(qreal topRadius READ topRadius WRITE setTopRadius NOTIFY changed)
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)
    Q_PROPERTY(qreal flakeScale READ flakeScale WRITE setFlakeScale NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    /// Layouts of the flakes so far; for tests and the benchmark.
    Q_PROPERTY(int frames READ frames)
public:
    explicit SnowfallLayer(QQuickItem* parent = nullptr);

    bool active() const { return m_active; }
    void setActive(bool active);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal topRadius() const { return m_topRadius; }
    void setTopRadius(qreal radius);
    int count() const { return m_count; }
    void setCount(int count);
    qreal flakeScale() const { return m_flakeScale; }
    void setFlakeScale(qreal scale);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    int frames() const { return m_frames.load(); }
    /// The seconds since 2001-01-01 UTC the flakes are laid out at; the system clock unless a test sets one.
    void setClock(std::function<double()> clock);

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    /// Where a flake's texture goes, in device pixels of the layer; not shown when `shown` is false.
    struct Placed {
        int x = 0;
        int y = 0;
        bool shown = false;
        bool operator==(const Placed&) const = default;
    };

    void tick();
    /// Lays the flakes out for the time now; true when that moved any of them.
    bool layOut();
    /// Lays the flakes out and asks for a frame whatever moved: what they are drawn with changed.
    void redraw();
    /// Before a frame, on the render thread while this one waits: moves the flakes the last tick moved.
    void placeMoved();

    AmbientTimer m_timer;
    std::function<double()> m_clock;
    bool m_active = false;
    bool m_reduceMotion = false;
    qreal m_radius = 0;
    qreal m_topRadius = 0;
    int m_count = 0;
    qreal m_flakeScale = 1;
    QColor m_color = Qt::white;
    bool m_stale = false;
    /// The layout the next frame shows, and the one being worked out; read by the render thread while this
    /// thread waits.
    std::vector<Placed> m_layout;
    std::vector<Placed> m_next;
    qreal m_ratio = 1;
    /// The flakes' node while it is in the scene graph, which clears it when it deletes the node.
    std::shared_ptr<std::atomic<QSGNode*>> m_node = std::make_shared<std::atomic<QSGNode*>>(nullptr);
    /// The layout changed since the flakes were last placed.
    std::atomic<bool> m_moved = false;
    QMetaObject::Connection m_beforeSync;
    /// Laid out on the render thread.
    std::atomic<int> m_frames = 0;
};

}  // namespace skerrow
