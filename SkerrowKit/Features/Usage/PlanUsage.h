#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The user's Claude plan usage: the windows of one reply of the usage service. The window type carries the
/// Codex windows too, so every usage view draws both alike.
struct PlanUsage {
    struct Window {
        /// "five_hour", "seven_day", "seven_day_opus", "seven_day_sonnet", "model:<id>", or a Codex window's id.
        std::string id;
        std::string title;
        /// 0 to 100 once read; kept as given here.
        double usedPercentage = 0;
        std::optional<Date> resetsAt;

        bool operator==(const Window&) const = default;
    };

    /// The usage resource of the Claude API, on the host set by the build (BRIMLET_CLAUDE_API_HOST). Tests send
    /// it to a server of their own through the web session.
    static std::string endpoint();
    static constexpr std::string_view betaHeader = "oauth-2025-04-20";

    /// Never empty when read by `parse`.
    std::vector<Window> windows;

    bool operator==(const PlanUsage&) const = default;

    /// The fixed windows in their order, then the active per-model weekly limits whose title is not taken yet;
    /// nothing when the body is not a JSON object or gives no window.
    static std::optional<PlanUsage> parse(std::string_view body);
};

}  // namespace skerrow
