#pragma once

#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/IslandTab.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One row of the first-open checklist, in checklist order.
enum class FirstOpenItem { music, agenda, agents, tray, usage, notes, timer, ask };

/// The kind of control a checklist row gets.
enum class FirstOpenAction { permission, goToTab, tabVisibility, preference, widget, module };

namespace FirstOpenItems {

inline constexpr std::array<FirstOpenItem, 8> allCases = {
    FirstOpenItem::music, FirstOpenItem::agenda, FirstOpenItem::agents, FirstOpenItem::tray,
    FirstOpenItem::usage, FirstOpenItem::notes,  FirstOpenItem::timer,  FirstOpenItem::ask,
};

std::string_view rawValue(FirstOpenItem item);
/// Exactly the eight case names.
std::optional<FirstOpenItem> fromRawValue(std::string_view raw);

/// Every item in order, `ask` only when the assistant's model is available.
std::vector<FirstOpenItem> ordered(bool askAvailable);

std::string title(FirstOpenItem item);
std::string summary(FirstOpenItem item);
std::string_view symbol(FirstOpenItem item);
FirstOpenAction action(FirstOpenItem item);
std::optional<IslandTab> tab(FirstOpenItem item);
/// The module that must be on for the row to be listed.
std::optional<AppModule> gatingModule(FirstOpenItem item);

}  // namespace FirstOpenItems
}  // namespace skerrow
