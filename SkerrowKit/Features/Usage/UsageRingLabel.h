#pragma once

#include <optional>
#include <string>

namespace skerrow {

/// The figures of the Usage tab's rings: the number in a ring, whether it is over the limit, and its spoken label.
namespace UsageRingLabel {

/// Nothing for a value that is absent or not finite; else the value within 0...100, rounded half away from zero.
std::optional<long> percent(std::optional<double> used);
/// As `percent`, up to 999.
std::optional<long> shownPercent(std::optional<double> used);
/// The rounded value is above 100.
bool isOver(std::optional<double> used);
/// "42%", or nothing.
std::optional<std::string> value(std::optional<double> used);
/// "Sessão, 42%, renova em 2 h 5 min": title, figure (or `noData`), renewal, the empty parts left out.
std::string text(const std::string& title, std::optional<double> used, const std::optional<std::string>& renewal,
                 const std::string& noData);

}  // namespace UsageRingLabel
}  // namespace skerrow
