/*
 * Holds the fixed facts of each walkthrough step: its stored name, localised texts, icon name and
 * whether it asks for a permission. Each function is a pure lookup by step, and
 * `OnboardingPage::of` combines several of them into a page. A new step needs an entry in
 * `allCases` and a case in every switch here.
 */
#include "SkerrowKit/Config/OnboardingStep.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::OnboardingSteps {

// `OnboardingProgress` writes these names into the stored text and reads them back, so renaming
// one makes steps already stored under the old name count as unhandled.
std::string_view rawValue(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome: return "welcome";
    case OnboardingStep::widgets: return "widgets";
    case OnboardingStep::calendar: return "calendar";
    case OnboardingStep::automation: return "automation";
    case OnboardingStep::claudeCode: return "claudeCode";
    case OnboardingStep::loginItem: return "loginItem";
    }
    // Reached only by a value outside the enum, since each named step returns above.
    return "welcome";
}

std::optional<OnboardingStep> fromRawValue(std::string_view raw)
{
    // Searching through `rawValue` keeps both directions in agreement without a second list of
    // names. A step left out of `allCases` could be written but never read back.
    for (const OnboardingStep step : allCases) {
        if (rawValue(step) == raw) return step;
    }
    return std::nullopt;
}

std::string title(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome: return L("O Brimlet mora no topo da tela");
    case OnboardingStep::widgets: return L("O que aparece na ilha?");
    case OnboardingStep::calendar: return L("Calendário");
    case OnboardingStep::automation: return L("Música, Spotify e VLC");
    case OnboardingStep::claudeCode: return L("Claude Code");
    case OnboardingStep::loginItem: return L("Iniciar com a sessão");
    }
    return {};
}

// Gives an icon name, not text for the user, so it isn't passed through `L` as the titles are.
std::string_view symbol(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome: return "sparkles";
    case OnboardingStep::widgets: return "square.grid.2x2";
    case OnboardingStep::calendar: return "calendar";
    case OnboardingStep::automation: return "music.note";
    case OnboardingStep::claudeCode: return "terminal";
    case OnboardingStep::loginItem: return "power";
    }
    return {};
}

// `OnboardingPage::of` puts "O que faz: " before these texts except on welcome and widgets, so the
// permission steps' texts must read well after that prefix.
std::string does(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome:
        return L("Passe o mouse no topo da tela para abrir a ilha: música, agenda, bandeja, agentes e uso. A "
                 "engrenagem dentro da ilha abre as Preferências.");
    case OnboardingStep::widgets: return L("Dá para trocar depois segurando o clique na ilha.");
    case OnboardingStep::calendar: return L("Mostra a agenda do dia e avisa da reunião chegando.");
    case OnboardingStep::automation:
        return L("Mostra a faixa tocando no Spotify, no VLC ou em outro player e deixa pausar e pular.");
    case OnboardingStep::claudeCode:
        return L("Mostra as sessões do Claude Code na aba Agentes e deixa responder pedidos de permissão.");
    case OnboardingStep::loginItem: return L("Abre o Brimlet quando você entra na sessão.");
    }
    return {};
}

// These sentences tell the user what is read or written, down to file paths, so they have to
// change together with the behaviour they describe. The permission steps' texts follow the prefix
// "O que lê: ".
std::string reads(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome:
        return L("A seguir, cada permissão vem com o que faz e o que lê. Nada é pedido sem o seu clique.");
    case OnboardingStep::widgets: return L("Tudo fica neste computador. Nada é pedido nesta etapa.");
    case OnboardingStep::calendar: return L("Só os eventos, neste computador. Nada sai daqui.");
    case OnboardingStep::automation:
        return L("Só a faixa, o artista e a capa, e só do app que já estiver aberto. Nada é pedido: o player "
                 "responde pelo barramento da sessão.");
    case OnboardingStep::claudeCode:
        return L("Grava os hooks no ~/.claude/settings.json, com backup ao lado. Desfazer em Preferências › "
                 "Agentes.");
    case OnboardingStep::loginItem:
        return L("Usa o início automático da sessão (~/.config/autostart); desligue em Preferências › Geral.");
    }
    return {};
}

// Written as an exclusion, so a newly added step counts as asking for a permission unless it is
// named here. `OnboardingProgress::skipGranted` also stops at the steps excluded here.
bool asksPermission(OnboardingStep step) { return step != OnboardingStep::welcome && step != OnboardingStep::widgets; }

}  // namespace skerrow::OnboardingSteps
