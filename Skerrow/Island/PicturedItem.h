#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// An item whose children, while `pictured`, show only through a picture of it (a ShaderEffectSource of it, which
/// draws them whole). The window's own renderer then clips all of them away, so Qt Quick's software renderer
/// works out no repaint for any of them while something moves over the picture; the pointer still reaches them
/// as before.
class PicturedItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pictured READ pictured WRITE setPictured NOTIFY picturedChanged)
public:
    explicit PicturedItem(QQuickItem* parent = nullptr);

    bool pictured() const { return m_pictured; }
    void setPictured(bool pictured);

    QRectF clipRect() const override;
    bool contains(const QPointF& point) const override;

signals:
    void picturedChanged();

private:
    bool m_pictured = false;
};

}  // namespace skerrow
