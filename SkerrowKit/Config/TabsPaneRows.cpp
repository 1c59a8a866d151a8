/*
 * Turns a tab layout into the rows of a settings page. The row builder walks the layout's order
 * and asks the layout for each tab's state, while symbol and help text come from two switches over
 * the tab that IslandTabs::current returns. Nothing is stored between calls, so the rows must be
 * built again after the layout changes.
 */
#include "SkerrowKit/Config/TabsPaneRows.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::TabsPaneRows {

// The views point at string literals, so a row can keep one without owning the text.
std::string_view symbol(IslandTab tab)
{
    switch (IslandTabs::current(tab)) {
    case IslandTab::home: return "house";
    case IslandTab::tray: return "tray.and.arrow.down";
    case IslandTab::clipboard: return "doc.on.clipboard";
    case IslandTab::sessions: return "terminal";
    case IslandTab::usage: return "gauge.with.dots.needle.33percent";
    case IslandTab::timer: return "timer";
    case IslandTab::shortcuts: return "command";
    // This tab has no symbol of its own and takes the fallback below. Without a default label, a
    // compiler that checks enum switches can point out a tab added later.
    case IslandTab::agenda: break;
    }
    return "house";
}

std::string help(IslandTab tab)
{
    switch (IslandTabs::current(tab)) {
    case IslandTab::home: return L("Bandeja, calendário e agentes em cartões.");
    case IslandTab::tray: return L("Arquivos por referência, sem cópia.");
    case IslandTab::clipboard: return L("Histórico do que você copia (desligado por padrão).");
    case IslandTab::sessions: return L("Sessões do Claude Code e aprovar permissões.");
    case IslandTab::usage: return L("Consumo do plano de IA.");
    case IslandTab::timer: return L("Timer; mostra o tempo na ilha fechada.");
    case IslandTab::shortcuts: return L("Apps, pastas e atalhos do sistema.");
    case IslandTab::agenda: break;
    }
    return {};
}

std::vector<TabsPaneRow> rows(const TabLayout& layout)
{
    const std::vector<IslandTab> visible = layout.visible();
    std::vector<TabsPaneRow> rows;
    for (IslandTab tab : layout.order) {
        const bool unavailable = layout.isUnavailable(tab);
        // With two tabs visible both switches work; once one is hidden, the list holds a single
        // tab and that tab's switch locks.
        const bool onlyVisible = visible.size() == 1 && visible.front() == tab;
        rows.push_back({
            .tab = tab,
            .title = IslandTabs::title(tab),
            .symbol = symbol(tab),
            .help = unavailable ? L("Desligada em Módulos.") : help(tab),
            .on = layout.isVisible(tab),
            .switchEnabled = !onlyVisible && !unavailable,
            .unavailable = unavailable,
        });
    }
    return rows;
}

}  // namespace skerrow::TabsPaneRows
