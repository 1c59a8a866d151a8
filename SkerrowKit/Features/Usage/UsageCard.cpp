/*
 * Chooses what the usage card shows and how its bars are sized. providers() pairs the glances with
 * their names, rows() takes a summary() of each, and summary() relies on footerWindows() to tell
 * which windows are usable. The functions keep no state.
 */
#include "SkerrowKit/Features/Usage/UsageCard.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow::UsageCard {
namespace {

bool usable(const std::optional<double>& used, const std::optional<Date>& resetsAt)
{
    // A zero without a renewal time is treated as no data; a zero with one is a real, unused
    // window.
    return used && std::isfinite(*used) && (*used != 0 || resetsAt);
}

}  // namespace

std::vector<Window> footerWindows(const UsageGlance& glance)
{
    std::vector<Window> windows;
    if (usable(glance.fiveHour, glance.fiveHourResetsAt)) windows.push_back(Window::fiveHour);
    if (usable(glance.week, glance.weekResetsAt)) windows.push_back(Window::week);
    return windows;
}

std::optional<Summary> summary(const UsageGlance& glance)
{
    const std::vector<Window> footer = footerWindows(glance);
    const auto has = [&footer](Window window) {
        return std::find(footer.begin(), footer.end(), window) != footer.end();
    };
    // The week wins even when the session is fuller: week 10 and session 90 gives 10.
    if (has(Window::week) && glance.week) return Summary{L("semana"), std::max(*glance.week, 0.0)};
    if (has(Window::fiveHour) && glance.fiveHour) return Summary{L("sessão"), std::max(*glance.fiveHour, 0.0)};
    return std::nullopt;
}

std::vector<std::pair<std::string, UsageGlance>> providers(const std::optional<UsageGlance>& claude,
                                                           const std::optional<UsageGlance>& codex)
{
    std::vector<std::pair<std::string, UsageGlance>> out;
    if (claude) out.emplace_back("Claude", *claude);
    if (codex) out.emplace_back("Codex", *codex);
    return out;
}

std::vector<Row> rows(const std::vector<std::pair<std::string, UsageGlance>>& providers)
{
    std::vector<Row> rows;
    for (const auto& [name, glance] : providers) {
        // A provider whose windows are all unusable gets no row, rather than an empty one.
        if (auto shown = summary(glance)) rows.push_back({name, std::move(*shown)});
    }
    return rows;
}

double fill(double value)
{
    // Infinity also gives an empty bar, not a full one, because this test comes before the clamp.
    if (!std::isfinite(value)) return 0;
    return std::clamp(value, 0.0, 100.0) / 100;
}

// The comparison is strict: 300 by 100 is not side by side, 301 by 100 is.
bool sideBySide(double width, double height) { return width > 3 * height; }

}  // namespace skerrow::UsageCard
