/*
 * Holds the fixed content of the first-open checklist in one table and answers each question about
 * an item by looking up its row. Texts are stored as localization keys and go through L() when
 * asked for, while identifiers and symbols are returned as views of string literals.
 */
#include "SkerrowKit/Config/FirstOpenItem.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::FirstOpenItems {
namespace {

struct Row {
    std::string_view raw;
    std::string_view title;
    std::string_view summary;
    std::string_view symbol;
    FirstOpenAction action;
    // Set just for the rows that concern an island tab: agents, tray and usage.
    std::optional<IslandTab> tab;
    // Empty means that no module decides whether the row is listed, as for notes and timer.
    std::optional<AppModule> gatingModule;
};

const Row& row(FirstOpenItem item)
{
    using A = FirstOpenAction;
    static const std::array<Row, 8> rows = {{
        {"music", "Música", "Faixa tocando e controles", "music.note", A::permission, std::nullopt, AppModule::media},
        {"agenda", "Agenda", "Reuniões e eventos do dia", "calendar", A::permission, std::nullopt, AppModule::calendar},
        {"agents", "Agentes", "Sessões do Claude Code", "terminal", A::goToTab, IslandTab::sessions, AppModule::agents},
        {"tray", "Bandeja", "Arquivos à mão", "tray", A::tabVisibility, IslandTab::tray, AppModule::tray},
        {"usage", "Uso", "Quanto das IAs você usou", "chart.bar", A::tabVisibility, IslandTab::usage, AppModule::usage},
        {"notes", "Nota rápida", "Anotação guardada neste computador", "note.text", A::widget, std::nullopt,
         std::nullopt},
        {"timer", "Timer e cronômetro", "Timer, Pomodoro e voltas", "timer", A::module, std::nullopt, std::nullopt},
        {"ask", "Pergunte à ilha", "Perguntas a um modelo local", "sparkles", A::preference, std::nullopt,
         AppModule::ask},
    }};
    // The enum value is the index, unchecked: `timer` is 6 and takes the seventh row. The table
    // must therefore keep the order of the FirstOpenItem declaration, or items would show each
    // other's texts and actions.
    return rows[static_cast<std::size_t>(item)];
}

}  // namespace

std::string_view rawValue(FirstOpenItem item) { return row(item).raw; }

std::optional<FirstOpenItem> fromRawValue(std::string_view raw)
{
    // Compares with the table's own names, case-sensitively, so parsing and rawValue() cannot
    // drift apart.
    for (const FirstOpenItem item : allCases) {
        if (rawValue(item) == raw) return item;
    }
    return std::nullopt;
}

std::vector<FirstOpenItem> ordered(bool askAvailable)
{
    std::vector<FirstOpenItem> items;
    for (const FirstOpenItem item : allCases) {
        // Without the assistant the list has seven items and ends with `timer`.
        if (item != FirstOpenItem::ask || askAvailable) items.push_back(item);
    }
    return items;
}

std::string title(FirstOpenItem item) { return L(row(item).title); }
std::string summary(FirstOpenItem item) { return L(row(item).summary); }
std::string_view symbol(FirstOpenItem item) { return row(item).symbol; }
FirstOpenAction action(FirstOpenItem item) { return row(item).action; }
std::optional<IslandTab> tab(FirstOpenItem item) { return row(item).tab; }
std::optional<AppModule> gatingModule(FirstOpenItem item) { return row(item).gatingModule; }

}  // namespace skerrow::FirstOpenItems
