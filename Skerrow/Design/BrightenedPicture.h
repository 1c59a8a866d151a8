#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSharedPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQuickItemGrabResult;

namespace skerrow {

/// A label brightened where Qt Quick draws no shaders (its software adaptation): a picture of the label with every
/// colour component raised by `brightness`, as the brightness shader raises it elsewhere. The picture is taken
/// again a second after the window draws while it shows, so a label that changes is followed within a second;
/// `covering` says a picture is there, for the caller to hide the label beneath.
class BrightenedPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(qreal brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(bool covering READ isCovering NOTIFY coveringChanged)
public:
    explicit BrightenedPicture(QQuickItem* parent = nullptr);

    QQuickItem* label() const { return m_label; }
    void setLabel(QQuickItem* label);
    qreal brightness() const { return m_brightness; }
    void setBrightness(qreal brightness);
    bool isCovering() const { return !m_shown.isNull(); }

signals:
    void labelChanged();
    void brightnessChanged();
    void coveringChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void followFrames(QQuickWindow* window);
    void takePicture();
    void pictureTaken();
    void brighten();

    QPointer<QQuickItem> m_label;
    qreal m_brightness = 0;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QSharedPointer<QQuickItemGrabResult> m_spent;
    QMetaObject::Connection m_frames;
    QTimer m_retake;
    QImage m_taken;
    QImage m_shown;
    bool m_newTexture = false;
};

}  // namespace skerrow
