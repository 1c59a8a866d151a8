#pragma once

#include "SkerrowKit/Features/Usage/UsageGlance.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// One line of the Usage tab's provider card: a provider and the one figure of its glance.
struct ProviderUsageRow {
    enum class Provider { claude, codex, gemini };

    Provider provider = Provider::claude;
    /// 0...999; nothing when the provider has no figure.
    std::optional<double> percent;

    bool operator==(const ProviderUsageRow&) const = default;

    /// Exactly "claude", "codex" or "gemini".
    static std::optional<Provider> providerNamed(std::string_view raw);
    std::string id() const;
    /// "Claude", "Codex", "Gemini", as they stand.
    std::string name() const;
    /// "42%", or "—" without a figure.
    std::string percentLabel() const;
    /// As the percent label, or "sem dados" without a figure.
    std::string valueLabel() const;
    /// At or over the plan's limit (unrounded): the red dot and the plain bar.
    bool atLimit() const;
    /// The bar's fill, 0...1.
    double barFraction() const;
    /// "Claude, 42%" or "Codex, sem dados".
    std::string accessibilityLabel() const;

    /// The first finite of the glance's five-hour and weekly values, within 0...999.
    static std::optional<double> value(const std::optional<UsageGlance>& glance);
    /// Claude always, then Codex when its glance gives a figure.
    static std::vector<ProviderUsageRow> rows(const std::optional<UsageGlance>& claude,
                                              const std::optional<UsageGlance>& codex);
};

}  // namespace skerrow
