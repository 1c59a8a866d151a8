/*
 * Turns the settings and the last probe into two results: the state and model name that requests
 * use, and a sentence for the settings page. Both take their target from the settings and treat a
 * missing probe like a silent server. They also pick the model by the same rule, the chosen name
 * if listed or else the first in the list, so a change to that rule belongs in both places.
 */
#include "SkerrowKit/Features/Assistant/LocalModelProbe.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::LocalModelStatus {
namespace {

using State = TextAssist::ModelState;

// Returns an unfinished sentence: the listing that follows supplies its ending and full stop.
std::string serverName(const LocalModelProbe& probe, const std::string& where)
{
    // What the server says of itself is shown as plain, short text.
    const std::string version = TextUnits::shortened(probe.version, 40);
    if (probe.dialect == ModelDialect::ollama) {
        return version.empty() ? L("Ollama respondeu em %@", where) : L("Ollama %@ respondeu em %@", version, where);
    }
    return version.empty() ? L("Um servidor compatível com OpenAI respondeu em %@", where)
                           : L("Um servidor compatível com OpenAI (%@) respondeu em %@", version, where);
}

// Expects a probe whose outcome is listed. The count texts begin with a comma because they are
// joined straight to the server's sentence.
std::string listing(const LocalModelSettings& settings, const LocalModelProbe& probe)
{
    const auto count = probe.models.size();
    if (count == 0) return L(settings.use->noModel);
    std::string text = count == 1 ? L(", com 1 modelo.") : L(", com %d modelos.", count);
    // The count of zero has returned above, so the list has a first entry here.
    if (settings.model.empty()) return text + " " + L("Vai usar %@, o primeiro da lista.", probe.models.front());
    if (ModelServerDialect::lists(probe.dialect, probe.models, settings.model)) {
        return text + " " + L("Vai usar %@.", settings.model);
    }
    return text + " " + L("O modelo %@ não está nele.", settings.model);
}

}  // namespace

// With no model set and a list of "a" and "b", the choice is available with "a"; with "c" set, it
// is not ready and names no model.
LocalModelChoice choose(const LocalModelSettings& settings, const std::optional<LocalModelProbe>& probe)
{
    // The same silence means different things: a user who set a model or another address has a
    // server that is off, others have none.
    const State absent = settings.configured() ? State::appleIntelligenceOff : State::unsupported;
    if (!settings.target() || !probe) return {absent, {}};
    switch (probe->outcome) {
    case LocalModelProbe::Outcome::silent:
    case LocalModelProbe::Outcome::foreign: return {absent, {}};
    case LocalModelProbe::Outcome::loading: return {State::modelNotReady, {}};
    case LocalModelProbe::Outcome::listed: break;
    }
    if (settings.model.empty()) {
        if (probe->models.empty()) return {State::modelNotReady, {}};
        return {State::available, probe->models.front()};
    }
    // The comparison is left to the dialect, and the name sent on is the user's spelling, not the
    // list's entry.
    if (!ModelServerDialect::lists(probe->dialect, probe->models, settings.model)) return {State::modelNotReady, {}};
    return {State::available, settings.model};
}

std::string report(const LocalModelSettings& settings, const std::optional<LocalModelProbe>& probe)
{
    const auto target = settings.target();
    // A missing target has two causes. Refusal is tested first because consent would cure it,
    // while the other needs a different address.
    if (!target && settings.refused()) {
        return L("Esse endereço é de outra máquina: ligue \"%@\" para usá-lo.", L(settings.use->consent));
    }
    if (!target)
        return L("Esse endereço não serve. Escreva, por exemplo, %@ ou unix:/caminho/do/socket.",
                 settings.use->defaultAddress);
    // Both returns above cover the missing target, so the dereference holds from here on.
    const std::string where = target->display();
    if (!probe) return L("Nada respondeu em %@.", where);
    switch (probe->outcome) {
    case LocalModelProbe::Outcome::silent: return L("Nada respondeu em %@.", where);
    case LocalModelProbe::Outcome::foreign: return L("Algo respondeu em %@, mas não é um servidor de modelos.", where);
    case LocalModelProbe::Outcome::loading:
        return L("O servidor em %@ respondeu, mas ainda está carregando o modelo.", where);
    case LocalModelProbe::Outcome::listed: break;
    }
    return serverName(*probe, where) + listing(settings, *probe);
}

}  // namespace skerrow::LocalModelStatus
