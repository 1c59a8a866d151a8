/*
 * Lists the widgets as gallery rows and turns drags, steps and taps into changed copies of the
 * widget list. offset and dropped both take the landing row from target, so the rows that make way
 * during a drag match the place where the widget is let go.
 */
#include "SkerrowKit/Features/Home/HomeGallery.h"

#include <algorithm>
#include <cmath>

namespace skerrow::HomeGallery {

std::vector<HomeGalleryRow> rows(const HomeWidgets& widgets, const std::set<HomeWidget>& refused, bool mirrorHidden)
{
    std::vector<HomeGalleryRow> out;
    for (const HomeWidget widget : widgets.ordered()) {
        if (refused.contains(widget)) continue;
        out.push_back({widget, widgets.isOn(widget), widget == HomeWidget::mirror && mirrorHidden});
    }
    return out;
}

int target(int from, double dy, const HomeWidgets& widgets)
{
    // Half a row, either way, is already the next row: the halves of the rows passed go away from zero.
    const int landed = from + int(std::round(dy / pitch));
    // An empty list would give -1 here, and clamp needs an upper bound no smaller than the lower
    // one.
    const int last = std::max(0, int(widgets.enabled.size()) - 1);
    return std::clamp(landed, 0, last);
}

double offset(int index, std::optional<int> dragged, double dy, const HomeWidgets& widgets)
{
    if (!dragged) return 0;
    if (index == *dragged) return dy;
    const int o = *dragged;
    const int t = target(o, dy, widgets);
    // Dragging row 1 down by 60 points lands on row 2 (60 / 44 rounds to 1), so row 2 moves up one
    // pitch while rows 0 and 3 stay.
    if (o < index && index <= t) return -pitch;
    if (t <= index && index < o) return pitch;
    return 0;
}

HomeWidgets dropped(HomeWidgets widgets, const std::vector<HomeGalleryRow>& rows, int from, double dy)
{
    if (from < 0 || from >= int(rows.size())) return widgets;
    const int t = target(from, dy, widgets);
    // target is limited by the enabled list, which can be longer than the rows, so the index is
    // checked again before use.
    if (t >= int(rows.size()) || !rows[std::size_t(t)].on) return widgets;
    widgets.move(rows[std::size_t(from)].widget, rows[std::size_t(t)].widget);
    return widgets;
}

HomeWidgets shifted(HomeWidgets widgets, const std::vector<HomeGalleryRow>& rows, HomeWidget widget, int by)
{
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return row.widget == widget; });
    if (at == rows.end() || !at->on) return widgets;
    // The position is signed, so a step up from row 0 gives -1 and is caught by the next check.
    const auto p = (at - rows.begin()) + by;
    if (p < 0 || p >= std::ptrdiff_t(rows.size()) || !rows[std::size_t(p)].on) return widgets;
    widgets.move(widget, rows[std::size_t(p)].widget);
    return widgets;
}

HomeWidgets tapped(HomeWidgets widgets, const HomeGalleryRow& row)
{
    // A hidden mirror may already be on, and toggling it would then switch it off.
    if (row.hidden) widgets.set(row.widget, true);
    else widgets.toggle(row.widget);
    return widgets;
}

}  // namespace skerrow::HomeGallery
