#pragma once

#include "Skerrow/Design/ShownPaintedItem.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// Where the drawing of a symbol name comes from: a bundled file, else an icon of the desktop's icon theme through
/// one table of names. Empty when the name has neither.
namespace Symbols {

/// The desktop icon that stands for a symbol name, without its "-symbolic" suffix; empty when none does.
QString themeIconName(const QString& symbol);
/// The SVG file of the symbol; empty when there is none.
QString file(const QString& symbol);
/// Every symbol name the table maps.
QStringList mappedNames();
/// Every SVG in the themes' folders under each base folder, by file name without ".svg": the first theme, then the
/// first base, keeps a name; links to files count, links to folders are not followed.
QHash<QString, QString> drawingsIn(const QStringList& themes, const QStringList& bases);
/// Begins reading the icon themes' folders on a thread of its own, so the first symbol drawn does not wait for
/// it on the main thread. Called once the application exists.
void startFinding();

}  // namespace Symbols

/// A symbol drawn in one colour, `pointSize` points square unless sized otherwise. A name without a drawing shows a
/// neutral placeholder, never an empty hole.
class SymbolIcon : public skerrow::ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    Q_PROPERTY(bool placeholder READ isPlaceholder NOTIFY nameChanged)
public:
    explicit SymbolIcon(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    qreal pointSize() const { return m_pointSize; }
    void setPointSize(qreal pointSize);
    bool isPlaceholder() const { return m_file.isEmpty(); }

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();
    void pointSizeChanged();

private:
    /// The drawing of `m_file` at `pixels`, read and drawn once for every repaint of the same file and size (a
    /// change of colour only tints it again); none when the file has no drawing.
    void drawSymbol(QSize pixels, qreal scale, QSizeF size);

    QString m_name;
    QString m_file;
    QString m_drawnFile;
    QSize m_drawnPixels;
    QImage m_drawing;
    QColor m_color = Qt::white;
    qreal m_pointSize = 13;
};

}  // namespace skerrow
