/*
 * Turns stored battery alert values into usable settings: a threshold of 15 is kept, while 17 or
 * none gives 20.
 */
#include "SkerrowKit/Features/Battery/BatterySettings.h"

#include <algorithm>

namespace skerrow {

BatterySettings BatterySettings::stored(std::optional<bool> enabled, std::optional<int> threshold)
{
    const bool offered = threshold && std::ranges::find(thresholdOptions, *threshold) != thresholdOptions.end();
    return {.enabled = enabled.value_or(true), .threshold = offered ? *threshold : defaultThreshold};
}

}  // namespace skerrow
