#pragma once

#include "SkerrowKit/Features/Usage/PlanUsage.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Support/Date.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The Codex plan's windows as the Codex CLI writes them into its session logs: "codex-primary" (five hours) and
/// "codex-secondary" (the week).
namespace CodexUsage {

/// Bool preference; the local logs are read unless it is stored as false.
inline constexpr std::string_view enabledKey = PlanUsageSettings::codexUsageKey;
/// How much of the end of each log is read.
inline constexpr std::size_t tailBytes = 262'144;

/// A window of {"used_percent", "window_minutes"?, "resets_at"?}; nothing without a finite used share.
std::optional<PlanUsage::Window> window(const nlohmann::json* value, const std::string& id);
/// "semanal", "2 dias", "5 h", "90 min", or empty without a length.
std::string title(std::optional<std::int64_t> minutes);
/// The windows of one log line: its "payload" object, or the line itself, holding "rate_limits".
std::optional<std::vector<PlanUsage::Window>> parseLine(std::string_view line);
/// The windows of the last line of the text that has any; a window renewed by `now` reads 0 % with no renewal.
std::optional<std::vector<PlanUsage::Window>> latest(std::string_view text, Date now);

}  // namespace CodexUsage
}  // namespace skerrow
