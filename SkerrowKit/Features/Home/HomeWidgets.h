#pragma once

#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The user's enabled Home widgets, in the user's order.
struct HomeWidgets {
    /// Preference holding the raw names joined by ",".
    static constexpr std::string_view key = "homeWidgets";
    /// Bool preference, set once the user has changed the Home page.
    static constexpr std::string_view customizedKey = "homeCustomized";

    /// Never holds a widget twice.
    std::vector<HomeWidget> enabled;

    /// Keeps each widget's first occurrence.
    explicit HomeWidgets(const std::vector<HomeWidget>& widgets = {});
    /// Nothing stored gives `all()`; names are trimmed, unknown names dropped, and a stored empty list stays empty
    /// (the user switched every widget off).
    static HomeWidgets fromStored(std::optional<std::string_view> stored);

    /// The standard list of the normal size (not every widget).
    static HomeWidgets all();
    /// The list of users whose Home grid predates the stored list.
    static HomeWidgets legacy();
    static HomeWidgets standard(IslandSize size);
    /// A stored list wins (even an empty one); without one, a grid stored by a user who never customised keeps the
    /// legacy list; otherwise the size's standard list.
    static HomeWidgets resolve(std::optional<std::string_view> stored, std::optional<std::string_view> gridStored,
                               bool customized, IslandSize size);

    std::string stored() const;

    bool isOn(HomeWidget widget) const;
    /// Appends a widget turned on; removes one turned off.
    void set(HomeWidget widget, bool on);
    void toggle(HomeWidget widget);
    /// Moves `widget` to the place of `onto`: after it when `onto` is later, before it when earlier.
    void move(HomeWidget widget, HomeWidget onto);
    /// Every widget once: the enabled ones in order, then the others in case order.
    std::vector<HomeWidget> ordered() const;

    bool operator==(const HomeWidgets&) const = default;
};

}  // namespace skerrow
