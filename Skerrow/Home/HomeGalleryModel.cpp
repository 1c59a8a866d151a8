#include "Skerrow/Home/HomeGalleryModel.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QVariantMap>

#include <algorithm>
#include <optional>

namespace skerrow {
namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

}  // namespace

HomeGalleryModel::HomeGalleryModel(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences)
{
}

void HomeGalleryModel::setLayout(const HomeLayout& layout)
{
    m_layout = layout;
    auto rows = HomeGallery::rows(layout.widgets(), layout.refused, layout.mirrorHidden);
    if (rows == m_rows) return;
    m_rows = std::move(rows);
    emit rowsChanged();
}

QVariantList HomeGalleryModel::rows() const
{
    QVariantList out;
    for (const auto& row : m_rows) {
        out.push_back(QVariantMap{
            {"widget", text(HomeWidgetInfo::rawValue(row.widget))},
            {"title", QString::fromStdString(HomeWidgetInfo::title(row.widget))},
            {"detail", row.hidden ? QString::fromStdString(L("Escondido nas Preferências"))
                                  : QString::fromStdString(HomeWidgetInfo::detail(row.widget))},
            {"symbol", text(HomeWidgetInfo::symbol(row.widget))},
            {"tint", text(HomeWidgetInfo::tint(row.widget))},
            {"on", row.on},
            {"hidden", row.hidden},
            {"active", row.active()},
        });
    }
    return out;
}

QString HomeGalleryModel::heading() const { return QString::fromStdString(L("Nesta vaga")); }

void HomeGalleryModel::write(const HomeWidgets& widgets, bool showMirror)
{
    PreferenceBatch batch = m_layout.setWidgets(widgets);
    if (showMirror) batch[std::string(HomeLayout::mirrorHiddenKey)] = false;
    m_preferences.apply(batch);
}

void HomeGalleryModel::tap(const QString& widget)
{
    const auto which = HomeWidgetInfo::fromRawValue(widget.toStdString());
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.widget == which; });
    if (row == m_rows.end()) return;
    write(HomeGallery::tapped(m_layout.widgets(), *row), row->hidden);
}

void HomeGalleryModel::drop(int index, double dy)
{
    const HomeWidgets widgets = m_layout.widgets();
    const HomeWidgets dropped = HomeGallery::dropped(widgets, m_rows, index, dy);
    // A row let go in its own place writes nothing.
    if (dropped != widgets) write(dropped);
}

void HomeGalleryModel::shift(const QString& widget, int by)
{
    const auto which = HomeWidgetInfo::fromRawValue(widget.toStdString());
    if (!which) return;
    const HomeWidgets widgets = m_layout.widgets();
    const HomeWidgets shifted = HomeGallery::shifted(widgets, m_rows, *which, by);
    if (shifted != widgets) write(shifted);
}

double HomeGalleryModel::offset(int index, int dragged, double dy) const
{
    return HomeGallery::offset(index, dragged < 0 ? std::nullopt : std::optional(dragged), dy, m_layout.widgets());
}

}  // namespace skerrow
