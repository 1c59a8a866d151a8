#pragma once

#include "SkerrowKit/Features/Home/HomeGallery.h"
#include "SkerrowKit/Features/Home/HomeLayout.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace skerrow {

/// One widget's row in the gallery. There is one per widget for the gallery's life, so a row keeps its view while
/// it moves to another place, and settles there.
class HomeGalleryEntry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The gallery makes one per widget.")

    Q_PROPERTY(QString widget READ widget CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    /// The name of the palette colour of its tile.
    Q_PROPERTY(QString tint READ tint CONSTANT)
    /// Its row, top to bottom; -1 when it is not listed (its module is off).
    Q_PROPERTY(int place READ place NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)
    /// Looks selected and can be dragged.
    Q_PROPERTY(bool active READ active NOTIFY changed)

public:
    HomeGalleryEntry(HomeWidget widget, QObject* parent);

    HomeWidget kind() const { return m_widget; }
    QString widget() const;
    QString title() const;
    QString symbol() const;
    QString tint() const;
    int place() const { return m_place; }
    QString detail() const;
    bool on() const { return m_row.on; }
    bool hidden() const { return m_row.hidden; }
    bool active() const { return m_place >= 0 && m_row.active(); }

    /// Its row now, or nothing when it is not listed.
    void show(int place, const HomeGalleryRow& row);

signals:
    void changed();

private:
    HomeWidget m_widget;
    int m_place = -1;
    HomeGalleryRow m_row;
};

/// The widget gallery beside the edited grid: its rows, and the writes of a tap, a dropped row and the move
/// actions. It lists the Home model's layout and writes the same preferences, so the grid follows at once.
class HomeGalleryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Home model makes its gallery.")

    /// One entry per widget, in case order; each knows its place among the rows.
    Q_PROPERTY(QQmlListProperty<skerrow::HomeGalleryEntry> entries READ entryList CONSTANT)
    /// How many rows are listed.
    Q_PROPERTY(int count READ count NOTIFY rowsChanged)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(double pitch READ pitch CONSTANT)
    Q_PROPERTY(double width READ width CONSTANT)

public:
    /// `write` stores a change of the layout; Home's own, so that Home shows it at once.
    explicit HomeGalleryModel(std::function<void(const PreferenceBatch&)> write, QObject* parent = nullptr);

    /// The layout to list and edit; the rows change only when what they show does.
    void setLayout(const HomeLayout& layout);

    QQmlListProperty<HomeGalleryEntry> entryList();
    /// The listed rows, top to bottom.
    const std::vector<HomeGalleryRow>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    QString heading() const;
    double pitch() const { return HomeGallery::pitch; }
    double width() const { return HomeGallery::width; }

    /// Turns the widget on or off; a hidden mirror is shown again and turned on.
    Q_INVOKABLE void tap(const QString& widget);
    /// The row at `index` let go `dy` points from its place.
    Q_INVOKABLE void drop(int index, double dy);
    /// Moves the widget `by` rows, as the rows' accessibility actions ask.
    Q_INVOKABLE void shift(const QString& widget, int by);
    /// How far the row at `index` stands from its place while the row at `dragged` (-1 for none) is `dy` away.
    Q_INVOKABLE double offset(int index, int dragged, double dy) const;

signals:
    /// The rows changed: their order, their number or what one shows.
    void rowsChanged();

private:
    void write(const HomeWidgets& widgets, bool showMirror = false);

    const std::function<void(const PreferenceBatch&)> m_write;
    HomeLayout m_layout;
    std::vector<HomeGalleryRow> m_rows;
    QList<HomeGalleryEntry*> m_entries;
};

}  // namespace skerrow
