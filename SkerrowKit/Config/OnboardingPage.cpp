/*
 * Assembles one walkthrough page from a step and its permission state. `of` takes the texts from
 * `OnboardingSteps`, adds a badge, tone and refusal note only for steps that ask for a permission,
 * and lets `buttonsOf` choose the footer. The result is a plain value, so a changed permission
 * state needs a new call.
 */
#include "SkerrowKit/Config/OnboardingPage.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

using B = OnboardingButton;

OnboardingPage::Button button(B kind, std::string_view title, bool primary) { return {kind, L(title), primary}; }

// The two introductory steps return before the state is looked at, so their footers don't depend
// on it. For the other steps the state picks the primary button beside "Pular": follow, open
// settings or allow.
std::vector<OnboardingPage::Button> buttonsOf(OnboardingStep step, PermissionState state)
{
    switch (step) {
    case OnboardingStep::welcome: return {button(B::skipAll, "Pular tudo", false), button(B::start, "Começar", true)};
    case OnboardingStep::widgets: return {button(B::proceed, "Continuar", true)};
    default: break;
    }
    switch (state) {
    case PermissionState::granted: return {button(B::skip, "Pular", false), button(B::follow, "Seguir", true)};
    case PermissionState::denied:
        return {button(B::skip, "Pular", false), button(B::openSettings, "Abrir Ajustes", true)};
    // Not asked and unknown share the "Permitir" footer after the switch.
    case PermissionState::notAsked:
    case PermissionState::unknown: break;
    }
    return {button(B::skip, "Pular", false), button(B::allow, "Permitir", true)};
}

OnboardingPage::Tone toneOf(PermissionState state)
{
    switch (state) {
    case PermissionState::granted: return OnboardingPage::Tone::success;
    case PermissionState::denied: return OnboardingPage::Tone::warning;
    default: return OnboardingPage::Tone::neutral;
    }
}

}  // namespace

OnboardingPage OnboardingPage::of(OnboardingStep step, PermissionState state)
{
    namespace S = OnboardingSteps;
    OnboardingPage page;
    page.title = S::title(step);
    const bool welcome = step == OnboardingStep::welcome;
    page.does = welcome || step == OnboardingStep::widgets ? S::does(step) : "O que faz: " + S::does(step);
    // The widgets page leaves `reads` empty although `OnboardingSteps::reads` has a text for it.
    if (step != OnboardingStep::widgets) page.reads = welcome ? S::reads(step) : "O que lê: " + S::reads(step);
    if (S::asksPermission(step)) {
        page.badge = PermissionStates::label(state);
        page.tone = toneOf(state);
        if (state == PermissionState::denied) page.denied = L("Negada antes: libere nas configurações do sistema.");
    }
    page.buttons = buttonsOf(step, state);
    return page;
}

}  // namespace skerrow
