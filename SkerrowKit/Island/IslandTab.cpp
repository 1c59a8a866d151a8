/*
 * Keeps the stored name, title key and symbol of each tab in one table, which is read by index
 * from a tab and searched by name the other way.
 */
#include "SkerrowKit/Island/IslandTab.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::IslandTabs {
namespace {

struct Row {
    IslandTab tab;
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
};

// The rows stand in the declaration order of `IslandTab`, because `row` uses the enum value as the
// index: `clipboard` is 3 and reads the fourth row. A tab added or moved in the enum needs the
// same change here.
constexpr std::array<Row, 8> rows = {{
    {IslandTab::home, "home", "Início", "house"},
    {IslandTab::agenda, "agenda", "Agenda", "calendar"},
    {IslandTab::tray, "tray", "Bandeja", "tray.and.arrow.down"},
    {IslandTab::clipboard, "clipboard", "Clipboard", "doc.on.clipboard"},
    {IslandTab::sessions, "sessions", "Agentes", "terminal"},
    {IslandTab::usage, "usage", "Uso", "gauge.with.dots.needle.33percent"},
    {IslandTab::timer, "timer", "Timer", "timer"},
    {IslandTab::shortcuts, "shortcuts", "Atalhos", "command"},
}};

const Row& row(IslandTab tab) { return rows[static_cast<std::size_t>(tab)]; }

}  // namespace

std::string_view rawValue(IslandTab tab) { return row(tab).raw; }

std::optional<IslandTab> fromRawValue(std::string_view raw)
{
    for (const auto& r : rows) {
        if (r.raw == raw) return r.tab;
    }
    return std::nullopt;
}

std::string title(IslandTab tab) { return L(row(tab).title); }

std::string_view symbol(IslandTab tab) { return row(tab).symbol; }

}  // namespace skerrow::IslandTabs
