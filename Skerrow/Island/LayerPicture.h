#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// Draws the texture of `source` (a ShaderEffectSource, left unseen) over its own rectangle, and tells the
/// renderer that it changed only when that texture was drawn again. Qt Quick's software renderer repaints a
/// layer's whole area at every frame of the window; this picture is repainted only where something over it
/// moved, in bands of a few rows, so that each band's repaint meets only what moved over it.
class LayerPicture : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
public:
    explicit LayerPicture(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return m_source; }
    void setSource(QQuickItem* source);

signals:
    void sourceChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    QPointer<QQuickItem> m_source;
    /// The source's texture provider this picture follows; made on the render thread.
    QPointer<QObject> m_provider;
};

}  // namespace skerrow
