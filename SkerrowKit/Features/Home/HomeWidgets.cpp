/*
 * Keeps the list of enabled Home widgets, from its stored text through edits and back to text.
 * `resolve` picks the starting list: the stored one, the legacy one or the standard one for the
 * island size. The constructor drops duplicates and `set` adds only what is missing, while `move`
 * takes a widget out before putting it back, so each widget stays in the list at most once.
 */
#include "SkerrowKit/Features/Home/HomeWidgets.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {
namespace {

using W = HomeWidget;

bool contains(const std::vector<HomeWidget>& widgets, HomeWidget widget)
{
    return std::find(widgets.begin(), widgets.end(), widget) != widgets.end();
}

}  // namespace

HomeWidgets::HomeWidgets(const std::vector<HomeWidget>& widgets)
{
    for (const auto widget : widgets) {
        if (!contains(enabled, widget)) enabled.push_back(widget);
    }
}

// For example "music,, Music ,timer,music" gives music and timer: the empty piece and the
// capitalised name match no widget, and the constructor drops the second music.
HomeWidgets HomeWidgets::fromStored(std::optional<std::string_view> stored)
{
    if (!stored) return all();
    std::vector<HomeWidget> widgets;
    std::string_view rest = *stored;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // Without a comma `find` gives npos, which as a length takes all that is left; the next
        // line then empties `rest` and so ends the loop.
        const std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (auto widget = HomeWidgetInfo::fromRawValue(TextUnits::trimmedSpaces(piece))) widgets.push_back(*widget);
    }
    return HomeWidgets(widgets);
}

HomeWidgets HomeWidgets::all() { return HomeWidgets({W::music, W::calendar, W::timer, W::agents, W::usage}); }

HomeWidgets HomeWidgets::legacy() { return HomeWidgets({W::music, W::calendar, W::agents, W::usage, W::mirror}); }

// The larger sizes extend `all()`, so a change there reaches every size. The extra widgets go
// straight into `enabled`, past the constructor's duplicate check, so they must not already be in
// `all()`.
HomeWidgets HomeWidgets::standard(IslandSize size)
{
    HomeWidgets list = all();
    auto& widgets = list.enabled;
    switch (size) {
    case IslandSize::normal: break;
    case IslandSize::large: widgets.insert(widgets.end(), {W::system, W::awake}); break;
    case IslandSize::half: widgets.insert(widgets.end(), {W::system, W::awake, W::daySummary, W::notes}); break;
    }
    return list;
}

HomeWidgets HomeWidgets::resolve(std::optional<std::string_view> stored, std::optional<std::string_view> gridStored,
                                 bool customized, IslandSize size)
{
    if (stored) return fromStored(stored);
    // Only the presence of `gridStored` counts; its text is not read here.
    if (!customized && gridStored) return legacy();
    return standard(size);
}

std::string HomeWidgets::stored() const
{
    std::string out;
    for (const auto widget : enabled) {
        if (!out.empty()) out += ',';
        out += HomeWidgetInfo::rawValue(widget);
    }
    return out;
}

bool HomeWidgets::isOn(HomeWidget widget) const { return contains(enabled, widget); }

void HomeWidgets::set(HomeWidget widget, bool on)
{
    if (on) {
        if (!isOn(widget)) enabled.push_back(widget);
    } else {
        std::erase(enabled, widget);
    }
}

void HomeWidgets::toggle(HomeWidget widget) { set(widget, !isOn(widget)); }

void HomeWidgets::move(HomeWidget widget, HomeWidget onto)
{
    const auto from = std::find(enabled.begin(), enabled.end(), widget);
    const auto to = std::find(enabled.begin(), enabled.end(), onto);
    if (from == enabled.end() || to == enabled.end() || from == to) return;
    // The index is taken before the erase, which invalidates both iterators. With A B C D, moving
    // A onto C inserts at 2 in B C D and gives B C A D; moving D onto B inserts at 1 and gives A D
    // B C.
    const auto target = to - enabled.begin();
    enabled.erase(from);
    enabled.insert(enabled.begin() + target, widget);
}

std::vector<HomeWidget> HomeWidgets::ordered() const
{
    std::vector<HomeWidget> out = enabled;
    for (const auto widget : HomeWidgetInfo::allCases) {
        if (!isOn(widget)) out.push_back(widget);
    }
    return out;
}

}  // namespace skerrow
