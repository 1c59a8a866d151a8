#pragma once

#include "SkerrowKit/Config/OnboardingStep.h"
#include "SkerrowKit/Config/PermissionState.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skerrow {

/// Whether the walkthrough was offered and which of its steps the user has handled.
struct OnboardingProgress {
    /// Bool preference.
    static constexpr std::string_view seenKey = "onboardingSeen";
    /// Text preference: the handled steps' names in step order, joined by ",".
    static constexpr std::string_view handledKey = "onboardingHandled";

    bool seen = false;
    std::set<OnboardingStep> handled;

    /// Pieces of `handled` are split at "," and must match a step's name exactly (no trimming); others are dropped.
    static OnboardingProgress fromStored(std::optional<bool> seen, std::optional<std::string_view> handled);

    std::string storedHandled() const;
    bool showsOnLaunch() const { return !seen; }
    /// The first unhandled step in step order.
    std::optional<OnboardingStep> current() const;

    void resolve(OnboardingStep step);
    void markSeen() { seen = true; }
    void skipAll();
    /// Passes over the run of granted steps that starts at `current()`, never the two introductory ones.
    void skipGranted(const std::function<PermissionState(OnboardingStep)>& state);

    bool operator==(const OnboardingProgress&) const = default;
};

}  // namespace skerrow
