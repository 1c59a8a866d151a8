#pragma once

#include "SkerrowKit/Features/Usage/UsageGlance.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace skerrow {

/// What the Home grid's usage card shows: one row per provider with the window it prefers.
namespace UsageCard {

/// The thinnest bar, so that 0 % still shows.
inline constexpr double minimumBar = 4;

enum class Window { fiveHour, week };

/// The windows of a glance, five-hour first, whose used value is finite and either not zero or has a renewal
/// time.
std::vector<Window> footerWindows(const UsageGlance& glance);

struct Summary {
    std::string label;
    double value = 0;
    bool operator==(const Summary&) const = default;
};
/// The week ("semana") when it is usable, else the five-hour window ("sessão"); values below 0 count as 0.
std::optional<Summary> summary(const UsageGlance& glance);

struct Row {
    std::string name;
    Summary summary;
    bool operator==(const Row&) const = default;
};
/// Claude, then Codex, each with its glance; providers without one are left out.
std::vector<std::pair<std::string, UsageGlance>> providers(const std::optional<UsageGlance>& claude,
                                                           const std::optional<UsageGlance>& codex);

/// The rows of the providers that have a summary, in the order given.
std::vector<Row> rows(const std::vector<std::pair<std::string, UsageGlance>>& providers);

/// How much of its track a bar fills, 0 to 1: the value capped at 100 %, below 0 or not a number as 0. The
/// bar is drawn at least `minimumBar` wide.
double fill(double value);
/// Rows sit side by side on a card more than three times as wide as it is high.
bool sideBySide(double width, double height);

}  // namespace UsageCard
}  // namespace skerrow
