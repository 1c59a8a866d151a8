#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QImage>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

class QVideoFrame;

namespace skerrow {

/// The camera's live picture drawn with a painter, for Qt Quick's software adaptation, which cannot draw a
/// VideoOutput: each frame given to its sink, filling the item with its aspect kept and its overflow cut off.
class VideoPicture : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit VideoPicture(QQuickItem* parent = nullptr);

    /// What a capture session sends its frames to, as it asks any video output.
    Q_INVOKABLE QVideoSink* videoSink() { return &m_sink; }
    void paint(QPainter* painter) override;

private:
    void frameArrived(const QVideoFrame& frame);

    QVideoSink m_sink;
    QImage m_frame;
};

}  // namespace skerrow
