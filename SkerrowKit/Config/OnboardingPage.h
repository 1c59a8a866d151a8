#pragma once

#include "SkerrowKit/Config/OnboardingStep.h"
#include "SkerrowKit/Config/PermissionState.h"

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What a footer button of the walkthrough does.
enum class OnboardingButton { skipAll, start, proceed, skip, follow, openSettings, allow };

/// The texts, badge and footer of one walkthrough page, for a step and its permission state.
struct OnboardingPage {
    enum class Tone { success, warning, neutral };

    struct Button {
        OnboardingButton kind;
        std::string title;
        bool primary;
        bool operator==(const Button&) const = default;
    };

    std::string title;
    /// "O que faz: " and the step's text; the text alone on welcome.
    std::string does;
    /// Empty on the widgets page.
    std::string reads;
    /// Only the pages that ask for something carry a badge.
    std::optional<std::string> badge;
    Tone tone = Tone::neutral;
    /// "Negada antes: ..." when the step was refused.
    std::optional<std::string> denied;
    /// Left to right.
    std::vector<Button> buttons;

    static OnboardingPage of(OnboardingStep step, PermissionState state);
};

}  // namespace skerrow
