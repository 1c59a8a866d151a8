/*
 * Supplies the texts and row order of the modules settings page and filters its rows by a search.
 * `groups` sorts the modules into four fixed sections, `secondLine` and `costLine` word a single
 * row, and `visible` narrows a list by the same cost line the row shows. The functions keep no
 * state beyond the constant groups and words, so what depends on preferences has to be passed in
 * at each call.
 */
#include "SkerrowKit/Config/ModulesPaneRows.h"

#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>

namespace skerrow {
namespace ModulesPaneRows {
namespace {

// Tries the text as written and then its localised form, so a search succeeds in either language.
bool holds(std::string_view text, std::string_view part)
{
    return TextUnits::containsForSearch(text, part) || TextUnits::containsForSearch(L(text), part);
}

}  // namespace

const std::array<ModulesPaneGroup, 4>& groups()
{
    // Built once, on the first call, and then shared by reference. A row's group value is used
    // directly as the array index, so those values must stay within 0 to 3 and follow the order of
    // the headers here.
    static const std::array<ModulesPaneGroup, 4> all = [] {
        std::array<ModulesPaneGroup, 4> groups = {{
            {"Abas e cartões",
             {},
             "Desligar tira a aba ou o cartão e para o serviço. Ligar traz de volta, sem reiniciar o app."},
            {"Recursos da ilha", {}, {}},
            {"Mensagens",
             {},
             "Lê só as notificações dos últimos 2 minutos, neste computador. O código fica só na memória e some em 2 "
             "minutos."},
            {"Notificações",
             {},
             "Lê as notificações dos apps marcados, neste computador. O filtro procura no título, no subtítulo e no "
             "corpo, sem diferenciar maiúsculas nem acentos."},
        }};
        // Each module is listed where its row says, in the order of the rows.
        for (const AppModuleRow& row : AppModules::rows)
            groups[static_cast<std::size_t>(row.group)].modules.push_back(row.module);
        return groups;
    }();
    return all;
}

const std::array<std::string_view, 7>& searchWords()
{
    static constexpr std::array<std::string_view, 7> words = {
        "Módulos", "Abas e cartões", "Recursos da ilha", "Mensagens", "Notificações", "Ligar todos", "Desligar todos",
    };
    return words;
}

std::string secondLine(AppModule module, const ModuleSet& modules)
{
    // A missing dependency takes precedence over the description. With two of them off, their
    // localised titles are joined as "A, B" in the order `missing` returns them.
    const std::vector<AppModule> missing = modules.missing(module);
    if (missing.empty()) return L(AppModules::row(module).detail);
    std::string names;
    for (const AppModule needed : missing) {
        if (!names.empty()) names += ", ";
        names += L(AppModules::row(needed).title);
    }
    return L("Precisa de %@ ligado.", names);
}

std::string costLine(AppModule module, bool codexSessions, bool pairedSharing)
{
    return ModuleCost::of(module, codexSessions, pairedSharing).label();
}

std::vector<AppModule> visible(const std::vector<AppModule>& list, std::string_view query, bool codexSessions,
                               bool pairedSharing)
{
    // Trimming comes first so that a query of spaces alone counts as empty and leaves the list
    // whole.
    const std::string text = TextUnits::trimmedSpaces(query);
    if (text.empty()) return list;
    const auto& words = searchWords();
    // Part of a page word is enough: "mensa" is held by "Mensagens", so the whole list comes back
    // before any row is looked at.
    if (std::any_of(words.begin(), words.end(), [&](std::string_view word) { return holds(word, text); })) return list;
    std::vector<AppModule> shown;
    std::copy_if(list.begin(), list.end(), std::back_inserter(shown), [&](AppModule module) {
        const AppModuleRow& row = AppModules::row(module);
        return holds(row.title, text) || TextUnits::containsForSearch(row.detail, text) ||
               TextUnits::containsForSearch(costLine(module, codexSessions, pairedSharing), text);
    });
    return shown;
}

}  // namespace ModulesPaneRows
}  // namespace skerrow
