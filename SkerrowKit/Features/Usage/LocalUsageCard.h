#pragma once

#include "SkerrowKit/Features/Usage/UsageSummary.h"
#include "SkerrowKit/Support/Date.h"

#include <array>
#include <optional>
#include <string>

namespace skerrow {

/// One of the Usage tab's two cards of the local estimate from the transcripts: the five-hour block, then the
/// last seven days.
struct LocalUsageCard {
    /// A figure, the progress of a first scan, no summary at all, or no use in the card's span.
    enum class Body { figure, loading, noData, idle };

    std::string title;
    Body body = Body::loading;
    /// "3,2 mil", with the figure.
    std::string figure;
    /// "1,1 mil de saída", with the figure.
    std::string output;
    /// "reinicia em 2 h 5 min" or "últimos 7 dias", only with the figure.
    std::optional<std::string> caption;
    /// The text of the body when it is not a figure.
    std::string text;

    bool operator==(const LocalUsageCard&) const = default;

    static std::array<LocalUsageCard, 2> cards(const std::optional<UsageSummary>& summary, bool scanning, bool scanned,
                                               Date now);
};

}  // namespace skerrow
