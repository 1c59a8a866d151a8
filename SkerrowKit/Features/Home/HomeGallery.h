#pragma once

#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"

#include <optional>
#include <set>
#include <vector>

namespace skerrow {

/// One widget as the gallery beside the edited grid lists it.
struct HomeGalleryRow {
    HomeWidget widget = HomeWidget::music;
    bool on = false;
    /// The mirror while the preferences hide its card.
    bool hidden = false;

    /// Looks selected and can be dragged.
    bool active() const { return on && !hidden; }

    bool operator==(const HomeGalleryRow&) const = default;
};

/// The widget gallery's rules: which widgets it lists, in what order, and where a dragged row lands. Every row is
/// one pitch high, with nothing between rows.
namespace HomeGallery {

inline constexpr double pitch = 44;

/// The widgets that are on, in the user's order, then the others in case order; those whose module is off are
/// left out (they stay in the enabled list).
std::vector<HomeGalleryRow> rows(const HomeWidgets& widgets, const std::set<HomeWidget>& refused, bool mirrorHidden);
/// The row a drag from row `from` by `dy` points lands on, kept within the enabled list (which counts widgets
/// not listed because their module is off).
int target(int from, double dy, const HomeWidgets& widgets);
/// How far row `index` stands from its place while row `dragged` is `dy` points from its own: the dragged row
/// follows the pointer and the rows it passes over make way by one pitch.
double offset(int index, std::optional<int> dragged, double dy, const HomeWidgets& widgets);
/// The list once row `from` is let go `dy` points away: the widget takes the place of the one it lands on;
/// unchanged when that is itself, a widget that is off or beyond the rows.
HomeWidgets dropped(HomeWidgets widgets, const std::vector<HomeGalleryRow>& rows, int from, double dy);
/// The list with `widget` moved `by` rows; unchanged for a widget that is off or towards a row that is off or
/// beyond the ends.
HomeWidgets shifted(HomeWidgets widgets, const std::vector<HomeGalleryRow>& rows, HomeWidget widget, int by);
/// The list after a tap on `row`: a hidden mirror is turned on (the caller shows it again), any other widget
/// toggled; one turned on goes to the end of the list.
HomeWidgets tapped(HomeWidgets widgets, const HomeGalleryRow& row);

}  // namespace HomeGallery
}  // namespace skerrow
