/*
 * Tracks which walkthrough steps are handled and converts that set to and from its stored text.
 * The current step isn't stored but derived as the first unhandled one, so adding to `handled` is
 * what moves the walkthrough forward.
 */
#include "SkerrowKit/Config/OnboardingProgress.h"

namespace skerrow {

OnboardingProgress OnboardingProgress::fromStored(std::optional<bool> seen, std::optional<std::string_view> handled)
{
    OnboardingProgress progress;
    progress.seen = seen.value_or(false);
    const std::string_view text = handled.value_or(std::string_view());
    std::size_t start = 0;
    // "welcome,calendar" has 16 characters: the pieces start at 0 and 8, then `start` becomes 17
    // and the loop ends. Empty text gives one empty piece, which matches no step.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (const auto step = OnboardingSteps::fromRawValue(text.substr(start, comma - start))) {
            progress.handled.insert(*step);
        }
        start = comma + 1;
    }
    return progress;
}

std::string OnboardingProgress::storedHandled() const
{
    std::string text;
    // Walking `allCases` fixes the order of the text, whatever order the steps were handled in.
    for (const OnboardingStep step : OnboardingSteps::allCases) {
        if (!handled.contains(step)) continue;
        if (!text.empty()) text += ',';
        text += OnboardingSteps::rawValue(step);
    }
    return text;
}

std::optional<OnboardingStep> OnboardingProgress::current() const
{
    for (const OnboardingStep step : OnboardingSteps::allCases) {
        if (!handled.contains(step)) return step;
    }
    return std::nullopt;
}

void OnboardingProgress::resolve(OnboardingStep step)
{
    handled.insert(step);
    seen = true;
}

void OnboardingProgress::skipAll()
{
    handled.insert(OnboardingSteps::allCases.begin(), OnboardingSteps::allCases.end());
    seen = true;
}

void OnboardingProgress::skipGranted(const std::function<PermissionState(OnboardingStep)>& state)
{
    // Each insertion moves `current()` on, so the loop ends. `seen` is left as it was, unlike in
    // `resolve`.
    for (auto step = current(); step && OnboardingSteps::asksPermission(*step); step = current()) {
        if (state(*step) != PermissionState::granted) return;
        handled.insert(*step);
    }
}

}  // namespace skerrow
