#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// One page of the welcome walkthrough, in page order.
enum class OnboardingStep { welcome, widgets, calendar, automation, claudeCode, loginItem };

namespace OnboardingSteps {

inline constexpr std::array<OnboardingStep, 6> allCases = {
    OnboardingStep::welcome,    OnboardingStep::widgets,    OnboardingStep::calendar,
    OnboardingStep::automation, OnboardingStep::claudeCode, OnboardingStep::loginItem,
};

/// The case name.
std::string_view rawValue(OnboardingStep step);
/// Exactly the six case names.
std::optional<OnboardingStep> fromRawValue(std::string_view raw);

std::string title(OnboardingStep step);
std::string_view symbol(OnboardingStep step);
/// What the step turns on.
std::string does(OnboardingStep step);
/// What the step reads or writes.
std::string reads(OnboardingStep step);
/// Whether the page asks for something and so shows a state badge and "Permitir".
bool asksPermission(OnboardingStep step);

}  // namespace OnboardingSteps
}  // namespace skerrow
