/*
 * Keeps the gallery's entries in step with Home's layout and turns gestures into preference
 * writes. setLayout is the way in: it derives the rows and hands each entry its place. tap, drop
 * and shift are the way out: they compute new widgets from the stored layout and pass a batch to
 * the callback, leaving m_rows alone until a new layout arrives through setLayout.
 */
#include "Skerrow/Home/HomeGalleryModel.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <optional>

namespace skerrow {
namespace {

// The size is passed because a string_view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

}  // namespace

HomeGalleryEntry::HomeGalleryEntry(HomeWidget widget, QObject* parent) : QObject(parent), m_widget(widget)
{
    m_row.widget = widget;
}

QString HomeGalleryEntry::widget() const { return text(HomeWidgetInfo::rawValue(m_widget)); }

QString HomeGalleryEntry::title() const { return QString::fromStdString(HomeWidgetInfo::title(m_widget)); }

QString HomeGalleryEntry::symbol() const { return text(HomeWidgetInfo::symbol(m_widget)); }

QString HomeGalleryEntry::tint() const { return text(HomeWidgetInfo::tint(m_widget)); }

QString HomeGalleryEntry::detail() const
{
    return QString::fromStdString(m_row.hidden ? L("Escondido nas Preferências") : HomeWidgetInfo::detail(m_widget));
}

void HomeGalleryEntry::show(int place, const HomeGalleryRow& row)
{
    if (place == m_place && row == m_row) return;
    m_place = place;
    m_row = row;
    emit changed();
}

HomeGalleryModel::HomeGalleryModel(std::function<void(const PreferenceBatch&)> write, QObject* parent)
    : QObject(parent), m_write(std::move(write))
{
    for (HomeWidget widget : HomeWidgetInfo::allCases) m_entries.push_back(new HomeGalleryEntry(widget, this));
}

void HomeGalleryModel::setLayout(const HomeLayout& layout)
{
    // Stored before the early return: taps and drops edit this layout, so it must be current even
    // when the visible rows come out the same.
    m_layout = layout;
    auto rows = HomeGallery::rows(layout.widgets(), layout.refused, layout.mirrorHidden);
    if (rows == m_rows) return;
    m_rows = std::move(rows);
    for (HomeGalleryEntry* entry : m_entries) {
        const auto at = std::find_if(m_rows.begin(), m_rows.end(), [&](auto& r) { return r.widget == entry->kind(); });
        // An unlisted widget gets -1 and a fresh row, which also clears flags left from when it
        // was listed.
        if (at == m_rows.end()) entry->show(-1, {entry->kind()});
        else entry->show(int(at - m_rows.begin()), *at);
    }
    // Sent after the loop, so a listener finds each entry's place in agreement with m_rows.
    emit rowsChanged();
}

QQmlListProperty<HomeGalleryEntry> HomeGalleryModel::entryList() { return {this, &m_entries}; }

QString HomeGalleryModel::heading() const { return QString::fromStdString(L("Nesta vaga")); }

void HomeGalleryModel::write(const HomeWidgets& widgets, bool showMirror)
{
    PreferenceBatch batch = m_layout.setWidgets(widgets);
    // Both changes go in one batch, so a tap on the hidden mirror is one write.
    if (showMirror) batch[std::string(HomeLayout::mirrorHiddenKey)] = false;
    m_write(batch);
}

void HomeGalleryModel::tap(const QString& widget)
{
    const auto which = HomeWidgetInfo::fromRawValue(widget.toStdString());
    const auto row = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r.widget == which; });
    // An unknown name parses to nothing, matches no row and ends here, as does a widget that is
    // not listed.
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
