#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Marks the to-do of an iCalendar file done by editing its text, so every other line (unknown properties, alarms,
/// folding, line ends) stays byte for byte as the program that wrote it left it.
namespace TodoCompletion {

/// The file with its first to-do (the one without RECURRENCE-ID when there are several) set to STATUS:COMPLETED,
/// COMPLETED and LAST-MODIFIED at `now` in UTC and PERCENT-COMPLETE:100, those four replaced where they stood
/// before; nothing when the text holds no to-do.
std::optional<std::string> completed(std::string_view text, Date now);

}  // namespace TodoCompletion
}  // namespace skerrow
