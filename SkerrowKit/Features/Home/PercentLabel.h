#pragma once

#include <optional>
#include <string>

namespace skerrow {

/// The percentage label of the system card's rows.
namespace PercentLabel {

/// The value rounded half away from zero, with "%"; nothing for no value, an infinity or not a number.
std::optional<std::string> text(std::optional<double> value);

}  // namespace PercentLabel
}  // namespace skerrow
