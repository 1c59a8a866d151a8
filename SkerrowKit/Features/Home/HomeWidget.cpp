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
};

constexpr std::array<Row, 15> rows = {{
    {"music", "Música", "Faixa tocando agora", "music.note", 1},
    {"calendar", "Calendário", "Agenda do dia", "calendar", 1},
    {"agents", "Agentes", "Sessões do Claude Code", "terminal", 1},
    {"usage", "Uso", "Sessão e semana", "gauge.with.dots.needle.50percent", 1},
    {"mirror", "Espelho", "Câmera para se ver", "camera", 1},
    {"system", "Sistema", "CPU, memória e disco", "cpu", 1},
    {"notes", "Nota rápida", "Anotação guardada neste Mac", "note.text", 1},
    {"timer", "Timer", "Timer e Pomodoro", "timer", 1},
    {"reminders", "Lembretes", "Atrasados e de hoje", "checklist", 1},
    {"stack", "Pilha", "Um widget por vez, o mais útil primeiro", "square.stack", 2},
    {"awake", "Ficar acordado", "Impede o Mac de dormir", "cup.and.saucer", 1},
    {"daySummary", "Resumo do dia", "Agenda, lembretes e agentes em poucas frases", "sparkles", 2},
    {"downloads", "Downloads", "Arquivos chegando numa pasta", "arrow.down.circle", 2},
    {"board", "Notas", "Nota e lista de tarefas, só neste Mac", "list.bullet.rectangle", 2},
    {"weather", "Clima", "Temperatura agora e as próximas horas", "cloud.sun", 1},
}};

const Row& row(HomeWidget widget) { return rows[static_cast<std::size_t>(widget)]; }

}  // namespace

std::string_view rawValue(HomeWidget widget) { return row(widget).raw; }

std::optional<HomeWidget> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto widget) { return row(widget).raw; });
}

std::string title(HomeWidget widget) { return L(row(widget).title); }

std::string detail(HomeWidget widget) { return L(row(widget).detail); }

std::string_view symbol(HomeWidget widget) { return row(widget).symbol; }

CardSpan minSpan(HomeWidget widget) { return {row(widget).minWidth, 1}; }

}  // namespace skerrow::HomeWidgetInfo
