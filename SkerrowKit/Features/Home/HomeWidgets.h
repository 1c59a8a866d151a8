#pragma once

#include "SkerrowKit/Features/Home/HomeWidget.h"
#include "SkerrowKit/Features/Home/IslandSize.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The user's ordered list of enabled Home widgets, never with a repeat.
struct HomeWidgets {
    /// Text preference: raw names joined by ",".
    static constexpr std::string_view key = "homeWidgets";
    /// Bool preference, set once the user changed the Home page.
    static constexpr std::string_view customizedKey = "homeCustomized";

    /// The standard list of the normal size (not every widget).
    static const HomeWidgets& all();
    /// What users whose Home grid predates the stored list keep.
    static const HomeWidgets& legacy();

    std::vector<HomeWidget> enabled;

    /// Keeps each widget's first occurrence, in order.
    explicit HomeWidgets(const std::vector<HomeWidget>& widgets);
    /// The stored preference: nothing gives `all`; otherwise the pieces between commas, trimmed of spaces and
    /// tabs, that name a widget. An empty text (or one naming no widget) is the empty list: every card off.
    static HomeWidgets fromStored(std::optional<std::string_view> stored);
    static HomeWidgets standard(IslandSize size);
    /// A stored list wins, even empty; else a stored grid never customised keeps `legacy`; else the size's standard.
    static HomeWidgets resolve(std::optional<std::string_view> stored, std::optional<std::string_view> gridStored,
                               bool customized, IslandSize size);

    /// Raw names joined by "," without spaces.
    std::string stored() const;

    bool operator==(const HomeWidgets&) const = default;
};

}  // namespace skerrow
