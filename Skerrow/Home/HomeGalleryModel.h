#pragma once

#include "SkerrowKit/Features/Home/HomeGallery.h"
#include "SkerrowKit/Features/Home/HomeLayout.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace skerrow {

class Preferences;

/// The widget gallery beside the edited grid: its rows, and the writes of a tap, a dropped row and the move
/// actions. It lists the Home model's layout and writes the same preferences, so the grid follows at once.
class HomeGalleryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Home model makes its gallery.")

    /// One map per row: widget, title, detail, symbol, tint (a palette colour's name), on, hidden, active.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(double pitch READ pitch CONSTANT)
    Q_PROPERTY(double width READ width CONSTANT)

public:
    explicit HomeGalleryModel(Preferences& preferences, QObject* parent = nullptr);

    /// The layout to list and edit; the rows change only when what they show does.
    void setLayout(const HomeLayout& layout);

    QVariantList rows() const;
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
    void rowsChanged();

private:
    void write(const HomeWidgets& widgets, bool showMirror = false);

    Preferences& m_preferences;
    HomeLayout m_layout;
    std::vector<HomeGalleryRow> m_rows;
};

}  // namespace skerrow
