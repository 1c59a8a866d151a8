#include "SkerrowKit/Config/Support.h"

namespace skerrow {

std::string Support::coffeeURL()
{
    // The host is a setting of the build (BRIMLET_COFFEE_HOST).
    return "https://" + std::string(BRIMLET_COFFEE_HOST) + "/" + std::string(coffeeHandle);
}

}  // namespace skerrow
