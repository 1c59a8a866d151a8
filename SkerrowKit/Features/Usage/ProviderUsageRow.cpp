/*
 * Reduces the usage glance of a provider to one percentage and derives the labels, the limit mark
 * and the bar from it. The rows get their figure through value, which bounds it, and the other
 * methods work from the stored provider and percentage alone.
 */
#include "SkerrowKit/Features/Usage/ProviderUsageRow.h"

#include "SkerrowKit/Features/Usage/UsageGlanceLook.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace skerrow {
namespace {

// Both arrays are indexed by the value of Provider, so their order must match the enum. A new
// provider needs an entry in each.
constexpr std::array<std::string_view, 3> rawNames = {"claude", "codex", "gemini"};
constexpr std::array<std::string_view, 3> names = {"Claude", "Codex", "Gemini"};

}  // namespace

std::optional<ProviderUsageRow::Provider> ProviderUsageRow::providerNamed(std::string_view raw)
{
    const auto found = std::find(rawNames.begin(), rawNames.end(), raw);
    if (found == rawNames.end()) return std::nullopt;
    // The position found is the enum value: "codex" at index 1 becomes Provider::codex.
    return static_cast<Provider>(found - rawNames.begin());
}

std::string ProviderUsageRow::id() const { return std::string(rawNames[static_cast<std::size_t>(provider)]); }
std::string ProviderUsageRow::name() const { return std::string(names[static_cast<std::size_t>(provider)]); }

std::string ProviderUsageRow::percentLabel() const
{
    return percent ? std::to_string(UsageGlanceLook::rounded(*percent)) + "%" : "—";
}

std::string ProviderUsageRow::valueLabel() const { return percent ? percentLabel() : L("sem dados"); }

// The unrounded figure decides, so 99.7 is not at the limit, whatever the label rounds it to.
bool ProviderUsageRow::atLimit() const { return percent && *percent >= 100; }

// A figure of 250 fills the bar to 1, while the label still gives the full number.
double ProviderUsageRow::barFraction() const { return percent ? std::clamp(*percent, 0.0, 100.0) / 100 : 0; }

std::string ProviderUsageRow::accessibilityLabel() const { return name() + ", " + valueLabel(); }

std::optional<double> ProviderUsageRow::value(const std::optional<UsageGlance>& glance)
{
    if (!glance) return std::nullopt;
    // The order sets the preference, and zero is a figure: five hours at 0 and a week at 80 give
    // 0. The week counts only when the first is absent or not finite.
    for (const auto& figure : {glance->fiveHour, glance->week}) {
        if (figure && std::isfinite(*figure)) return std::clamp(*figure, 0.0, 999.0);
    }
    return std::nullopt;
}

std::vector<ProviderUsageRow> ProviderUsageRow::rows(const std::optional<UsageGlance>& claude,
                                                     const std::optional<UsageGlance>& codex)
{
    // This row is made even without a figure and then reads "sem dados", so the list is never
    // empty.
    std::vector<ProviderUsageRow> out{{Provider::claude, value(claude)}};
    if (const auto figure = value(codex)) out.push_back({Provider::codex, figure});
    return out;
}

}  // namespace skerrow
