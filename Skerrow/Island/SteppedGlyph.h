#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <vector>

class QPainter;

namespace skerrow {

/// A small glyph that moves in steps, such as a busy spinner: each of its `frameCount` pictures is drawn once at
/// the window's pixel ratio, the first time it shows, and `step` picks the one shown. A step then redraws the glyph's few pixels from a
/// picture, where shapes of its own would each be rasterised again (under Qt Quick's software adaptation, an
/// antialiased rotated rectangle is painted into a pixmap of its own at every frame).
class SteppedGlyph : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(int frameCount READ frameCount WRITE setFrameCount NOTIFY frameCountChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit SteppedGlyph(int frameCount, QQuickItem* parent = nullptr);

    int step() const { return m_step; }
    void setStep(int step);
    int frameCount() const { return m_frameCount; }
    void setFrameCount(int count);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    /// Picture `frame` of the glyph at `ratio` device pixels a point, the item's own points inside a margin.
    QImage picture(int frame, qreal ratio) const;

signals:
    void stepChanged();
    void frameCountChanged();
    void colorChanged();

protected:
    /// Draws picture `frame` of `frameCount` in the item's points, on a clear picture.
    virtual void drawFrame(QPainter& painter, int frame) const = 0;

    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void redraw();

    int m_step = 0;
    int m_frameCount;
    QColor m_color = Qt::white;
    std::vector<QImage> m_pictures;
    qreal m_ratio = 0;
};

}  // namespace skerrow
