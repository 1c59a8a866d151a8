/*
 * Serves the fixed facts about each Home widget from one table: its stored name, Portuguese texts,
 * symbol, least width and tint. The enum's numeric value is the index into that table, so each
 * accessor is a single lookup through `row`. The way back, from stored name to widget, searches
 * the cases against the same table, so both directions agree.
 */
#include "SkerrowKit/Features/Home/HomeWidget.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::HomeWidgetInfo {
namespace {

struct Row {
    std::string_view raw;
    std::string_view title;
    std::string_view detail;
    std::string_view symbol;
    int minWidth;
    std::string_view tint;
};

// The rows must stand in the order of the enum's cases, since `row` indexes by case value: `stack`
// is case 9 and so reads the tenth row. A row moved alone would give two widgets each other's
// names, and stored lists would then be read as different widgets.
constexpr std::array<Row, 15> rows = {{
    {"music", "Música", "Faixa tocando agora", "music.note", 1, "pink"},
    {"calendar", "Calendário", "Agenda do dia", "calendar", 1, "danger"},
    {"agents", "Agentes", "Sessões do Claude Code", "terminal", 1, "success"},
    {"usage", "Uso", "Sessão e semana", "gauge.with.dots.needle.50percent", 1, "accent2"},
    {"mirror", "Espelho", "Câmera para se ver", "camera", 1, "blue"},
    {"system", "Sistema", "CPU, memória e disco", "cpu", 1, "accent"},
    {"notes", "Nota rápida", "Anotação guardada neste computador", "note.text", 1, "warning"},
    {"timer", "Timer", "Timer e Pomodoro", "timer", 1, "timer"},
    {"reminders", "Lembretes", "Atrasados e de hoje", "checklist", 1, "accent"},
    {"stack", "Pilha", "Um widget por vez, o mais útil primeiro", "square.stack", 2, "accent2"},
    {"awake", "Ficar acordado", "Impede o computador de dormir", "cup.and.saucer", 1, "timer"},
    {"daySummary", "Resumo do dia", "Agenda, lembretes e agentes em poucas frases", "sparkles", 2, "accent"},
    {"downloads", "Downloads", "Arquivos chegando numa pasta", "arrow.down.circle", 2, "blue"},
    {"board", "Notas", "Nota e lista de tarefas, só neste computador", "list.bullet.rectangle", 2, "success"},
    {"weather", "Clima", "Temperatura agora e as próximas horas", "cloud.sun", 1, "blue"},
}};

// There is no range check: a value cast from outside the 15 cases would read past the table.
const Row& row(HomeWidget widget) { return rows[static_cast<std::size_t>(widget)]; }

}  // namespace

std::string_view rawValue(HomeWidget widget) { return row(widget).raw; }

std::optional<HomeWidget> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto widget) { return row(widget).raw; });
}

// The table's text goes through `L` at every call, so the table itself holds only the source
// wording.
std::string title(HomeWidget widget) { return L(row(widget).title); }

std::string detail(HomeWidget widget) { return L(row(widget).detail); }

std::string_view symbol(HomeWidget widget) { return row(widget).symbol; }

CardSpan minSpan(HomeWidget widget) { return {row(widget).minWidth, 1}; }

std::string_view tint(HomeWidget widget) { return row(widget).tint; }

}  // namespace skerrow::HomeWidgetInfo
