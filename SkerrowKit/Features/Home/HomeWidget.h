#pragma once

#include "SkerrowKit/Features/Home/CardSpan.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The kinds of card the Home grid can show, stored by raw name.
enum class HomeWidget {
    music,
    calendar,
    agents,
    usage,
    mirror,
    system,
    notes,
    timer,
    reminders,
    stack,
    awake,
    daySummary,
    downloads,
    board,
    weather,
};

/// The case tables of `HomeWidget` (the name `HomeWidgets` belongs to the user's list of enabled widgets).
namespace HomeWidgetInfo {

inline constexpr std::array<HomeWidget, 15> allCases = {
    HomeWidget::music,  HomeWidget::calendar,   HomeWidget::agents,    HomeWidget::usage,     HomeWidget::mirror,
    HomeWidget::system, HomeWidget::notes,      HomeWidget::timer,     HomeWidget::reminders, HomeWidget::stack,
    HomeWidget::awake,  HomeWidget::daySummary, HomeWidget::downloads, HomeWidget::board,     HomeWidget::weather,
};

std::string_view rawValue(HomeWidget widget);
/// Exactly the raw names; another letter case gives nothing.
std::optional<HomeWidget> fromRawValue(std::string_view raw);

std::string title(HomeWidget widget);
std::string detail(HomeWidget widget);
std::string_view symbol(HomeWidget widget);
/// No card of the widget is narrower than this; always one row high.
CardSpan minSpan(HomeWidget widget);
/// The name of the palette colour the widget's tile and accents are drawn in.
std::string_view tint(HomeWidget widget);

}  // namespace HomeWidgetInfo
}  // namespace skerrow
