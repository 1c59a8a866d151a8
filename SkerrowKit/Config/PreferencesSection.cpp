/*
 * Holds the fixed catalogue of the settings sections and answers questions about it: names, order,
 * grouping and search. A query goes from filteredGroups or uniqueMatch into matches, which tries
 * the section's title and then its keywords through termHolds. The enum value doubles as the
 * position in the table, so the enum, allCases and the entries table have to keep one order. Apart
 * from a Selection, which its holder changes through pick, the data here is constant or built
 * once.
 */
#include "SkerrowKit/Config/PreferencesSection.h"

#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow::PreferencesView {
namespace {

struct Entry {
    Section section;
    std::string_view raw;
    std::string_view title;
    std::string_view symbol;
    std::string_view tile;
};

// Row n must describe enum value n, because entry() subscripts by position and never compares the
// section field: tabs is 4, so it reads the fifth row. Two swapped rows would still compile, and
// each section would show the other's title, symbol and tile. Titles stay untranslated here, since
// title() and termHolds apply L() later.
constexpr std::array<Entry, 14> entries = {{
    {Section::general, "general", "Geral", "gearshape", "tileGray"},
    {Section::closedIsland, "closedIsland", "Ilha fechada", "capsule.tophalf.filled", "blue"},
    {Section::appearance, "appearance", "Aparência", "paintbrush", "blue"},
    {Section::modules, "modules", "Módulos", "puzzlepiece.extension", "blue"},
    {Section::tabs, "tabs", "Abas", "square.grid.2x2", "blue"},
    {Section::now, "now", "Início", "sparkles.rectangle.stack", "accent2"},
    {Section::tray, "tray", "Bandeja", "tray", "accent2"},
    {Section::clipboard, "clipboard", "Clipboard", "doc.on.clipboard", "accent2"},
    {Section::timer, "timer", "Timer", "timer", "accent2"},
    {Section::agents, "agents", "Agentes", "terminal", "accent2"},
    {Section::shortcuts, "shortcuts", "Atalhos", "command", "accent2"},
    {Section::mirror, "mirror", "Espelho", "camera", "accent2"},
    {Section::privacy, "privacy", "Privacidade", "hand.raised", "success"},
    {Section::about, "about", "Sobre", "info.circle", "tileGray"},
}};

// There is no range check, so the section must be a declared enumerator (0 to 13). The reference
// points into a constant table, which lets rawValue, symbol and tileColor return views of it that
// stay valid.
const Entry& entry(Section section) { return entries[index(section)]; }

std::vector<std::string> fixedKeywords(Section section)
{
    // With no default case, a compiler that warns about unhandled enumerators can point at a
    // section added without keywords. The empty list after the switch serves only values outside
    // the enum.
    switch (section) {
    case Section::general:
        return {"Comportamento",
                "Abrir ao passar o mouse",
                "Abrir depois de",
                "Abrir ao arrastar arquivo",
                "Atraso para fechar",
                "Modelo local",
                "Endereço do servidor",
                "Enviar os textos para fora deste computador",
                "Testar",
                "Gestos de rolagem",
                "Sessão",
                "Iniciar com a sessão",
                "Mostrar boas-vindas de novo",
                "Sair do Brimlet",
                "Telas",
                "Monitor",
                "Downloads",
                "Atalhos de teclado"};
    case Section::closedIsland:
        return {"Ilha fechada",
                "No topo da tela",
                "Visualizador de áudio",
                "Uso à vista",
                "Mostrar o volume na ilha",
                "Contorno na ilha",
                "Ícone na bandeja do painel"};
    case Section::appearance: return {"Fundo", "Fundo da ilha aberta", "Intensidade do vidro", "Escolher imagem\u2026"};
    case Section::modules:
        return {"Módulos", "Abas e cartões", "Recursos da ilha", "Ligar os que não pedem permissão", "Desligar todos"};
    case Section::tabs: return {"Abas", "Ordem", "Ao abrir a ilha"};
    case Section::now:
        return {"Reuniões",
                "Avisar na ilha fechada",
                "Calendários na agenda",
                "Lembretes na agenda",
                "Clima",
                "Cidade",
                "Bluetooth",
                "Fones e outros aparelhos",
                "Bateria",
                "Avisos de bateria",
                "Bateria baixa em"};
    case Section::tray:
        return {"Bandeja",
                "Ao encerrar o app",
                "Limite de itens",
                "Apagar itens mais velhos que",
                "Prints",
                "Mostrar prints recentes",
                "Comprimir imagem ao soltar",
                "Formato",
                "Qualidade",
                "Lado maior até",
                "Manter a localização (GPS)"};
    case Section::clipboard:
        return {"Clipboard", "Guardar o histórico do clipboard", "Guardar até", "Ignorar outro app\u2026"};
    case Section::timer: return {"Timer", "Som ao terminar", "Cronômetro nas reuniões"};
    case Section::agents:
        return {"Claude Code",
                "Codex",
                "Gemini CLI",
                "Conectar",
                "Avisos na ilha fechada",
                "Quando terminar",
                "Quando falhar",
                "Quando precisar de você",
                "Duração mínima do turno",
                "Uso do plano",
                "% do plano pela conta do Claude",
                "Atualizar a %",
                "Status line no terminal",
                "Compartilhar com meus outros computadores",
                "Parear outro computador",
                "Outros computadores"};
    case Section::shortcuts: return {"Atalhos", "Adicionar app ou pasta\u2026", "Atalho do sistema"};
    case Section::mirror:
        return {"Espelho",         "Mostrar o Espelho na aba Atalhos",
                "Câmera",          "Contagem antes da foto",
                "Pasta das fotos", "Espelhar a foto"};
    case Section::privacy:
        return {"Privacidade da tela",
                "Esconder no compartilhamento de tela e em gravações",
                "Esconder com app em tela cheia",
                "Calendário",
                "Players de música",
                "Hooks do Claude Code",
                "Câmera",
                "Captura de áudio"};
    case Section::about: return {"Sobre", "Boas-vindas e permissões", "Site", "Privacidade", "Relatar problema"};
    }
    return {};
}

bool termHolds(std::string_view term, std::string_view query)
{
    // Both forms are tried so that a user finds a section by its source label as well as by the
    // translated one; L() runs only when the source text does not hold the query.
    return TextUnits::containsForSearch(term, query) || TextUnits::containsForSearch(L(term), query);
}

}  // namespace

std::string_view rawValue(Section section) { return entry(section).raw; }

std::optional<Section> fromRawValue(std::string_view raw)
{
    // The comparison is exact, case included: "closedIsland" gives its section, "closedisland"
    // gives nothing.
    for (const Entry& e : entries) {
        if (e.raw == raw) return e.section;
    }
    return std::nullopt;
}

std::string title(Section section) { return L(entry(section).title); }
std::string_view symbol(Section section) { return entry(section).symbol; }
std::string_view tileColor(Section section) { return entry(section).tile; }

std::vector<std::string> keywords(Section section)
{
    std::vector<std::string> words = fixedKeywords(section);
    // Module titles come from the modules' own list, so a module added there becomes searchable
    // without an edit to the fixed words.
    if (section == Section::modules) {
        for (AppModule module : AppModules::allCases) words.push_back(AppModules::title(module));
    }
    return words;
}

// Relies on the enumerators having no explicit values, so general is 0 and about is 13. Both the
// table lookup and the direction in Selection::pick depend on it.
std::size_t index(Section section) { return static_cast<std::size_t>(section); }

const std::vector<Group>& groups()
{
    // Built on the first call and shared afterwards. Read from top to bottom, the blocks (1 + 4 +
    // 7 + 2 sections) must follow index order, since pick judges up and down by index. A section
    // left out here would still be found by uniqueMatch, which walks allCases, but filteredGroups
    // would never show it.
    static const std::vector<Group> all = {
        {std::nullopt, {Section::general}},
        {"Ilha", {Section::closedIsland, Section::appearance, Section::modules, Section::tabs}},
        {"Funções",
         {Section::now, Section::tray, Section::clipboard, Section::timer, Section::agents, Section::shortcuts,
          Section::mirror}},
        {std::nullopt, {Section::privacy, Section::about}},
    };
    return all;
}

bool matches(Section section, std::string_view query)
{
    const std::string text = TextUnits::trimmedSpaces(query);
    if (text.empty()) return true;
    // The title goes first because a hit there spares building the keyword list.
    if (termHolds(entry(section).title, text)) return true;
    const std::vector<std::string> words = keywords(section);
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) { return termHolds(word, text); });
}

std::vector<Group> filteredGroups(std::string_view query)
{
    std::vector<Group> shown;
    for (const Group& group : groups()) {
        // Starts as a copy of the heading with no sections, so the shared list from groups() stays
        // untouched. If only tray matches, the result is a single group headed "Funções" holding
        // tray alone.
        Group kept{group.heading, {}};
        std::copy_if(group.sections.begin(), group.sections.end(), std::back_inserter(kept.sections),
                     [&](Section section) { return matches(section, query); });
        if (!kept.sections.empty()) shown.push_back(std::move(kept));
    }
    return shown;
}

std::optional<Section> uniqueMatch(std::string_view query)
{
    std::optional<Section> found;
    for (Section section : allCases) {
        if (!matches(section, query)) continue;
        // A second match settles the answer, so the walk stops. This also covers blank text:
        // general matches, then closedIsland does, and nothing is returned. The caller can't tell
        // no match from several.
        if (found) return std::nullopt;
        found = section;
    }
    return found;
}

void Selection::pick(Section next)
{
    // Must run before section is overwritten, or next would be compared with itself and the result
    // would always be true. From tabs (4) to tray (6) is forward; from tabs to general (0) is not.
    forward = index(next) >= index(section);
    section = next;
}

}  // namespace skerrow::PreferencesView
