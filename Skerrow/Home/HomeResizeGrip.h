#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <deque>

namespace skerrow {

/// The part of a resize handle that takes the pointer: from the press to the release it reports the pointer's
/// translation in the scene, and at the release how fast the pointer was still moving, by the events' own clock.
/// It holds the pointer from the press, so the card under it does not move.
class HomeResizeGrip : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool held READ held NOTIFY heldChanged)

public:
    /// Only the motion of this last stretch before the release counts towards its velocity.
    static constexpr qint64 velocityWindow = 100;

    explicit HomeResizeGrip(QQuickItem* parent = nullptr);

    bool held() const { return m_held; }

signals:
    void heldChanged();
    void moved(qreal dx, qreal dy);
    /// The translation and the velocity, in points per second.
    void released(qreal dx, qreal dy, qreal vx, qreal vy);
    /// The pointer was taken away before the release.
    void canceled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;

private:
    struct Sample {
        qint64 time;
        QPointF position;
    };

    void hold(bool held);
    void record(QMouseEvent* event);
    QPointF translation() const;
    QPointF velocity() const;

    bool m_held = false;
    QPointF m_pressed;
    std::deque<Sample> m_samples;
};

}  // namespace skerrow
