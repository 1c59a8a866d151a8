/*
 * Builds a reading with its charge held in range: 104 becomes 100, -1 becomes 0.
 */
#include "SkerrowKit/Features/Bluetooth/AccessoryReading.h"

#include <algorithm>

namespace skerrow {

AccessoryReading::AccessoryReading(std::string address, std::string name, int percent)
    : address(std::move(address)), name(std::move(name)), percent(std::clamp(percent, 0, 100))
{
}

}  // namespace skerrow
