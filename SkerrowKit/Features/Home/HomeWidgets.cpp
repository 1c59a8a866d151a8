#include "SkerrowKit/Features/Home/HomeWidgets.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {

using enum HomeWidget;

const HomeWidgets& HomeWidgets::all()
{
    static const HomeWidgets list({music, calendar, timer, agents, usage});
    return list;
}

const HomeWidgets& HomeWidgets::legacy()
{
    static const HomeWidgets list({music, calendar, agents, usage, mirror});
    return list;
}

HomeWidgets::HomeWidgets(const std::vector<HomeWidget>& widgets)
{
    for (const HomeWidget widget : widgets) {
        if (std::find(enabled.begin(), enabled.end(), widget) == enabled.end()) enabled.push_back(widget);
    }
}

HomeWidgets HomeWidgets::fromStored(std::optional<std::string_view> stored)
{
    if (!stored) return all();
    std::vector<HomeWidget> widgets;
    std::string_view rest = *stored;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (piece.empty()) continue;
        if (const auto widget = HomeWidgetInfo::fromRawValue(TextUnits::trimmedSpaces(piece))) widgets.push_back(*widget);
    }
    return HomeWidgets(widgets);
}

HomeWidgets HomeWidgets::standard(IslandSize size)
{
    std::vector<HomeWidget> widgets = all().enabled;
    if (size == IslandSize::large || size == IslandSize::half) widgets.insert(widgets.end(), {system, awake});
    if (size == IslandSize::half) widgets.insert(widgets.end(), {daySummary, notes});
    return HomeWidgets(widgets);
}

HomeWidgets HomeWidgets::resolve(std::optional<std::string_view> stored, std::optional<std::string_view> gridStored,
                                 bool customized, IslandSize size)
{
    if (stored) return fromStored(stored);
    if (!customized && gridStored) return legacy();
    return standard(size);
}

std::string HomeWidgets::stored() const
{
    std::string text;
    for (const HomeWidget widget : enabled) {
        if (!text.empty()) text += ',';
        text += HomeWidgetInfo::rawValue(widget);
    }
    return text;
}

}  // namespace skerrow
