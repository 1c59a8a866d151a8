#include "SkerrowKit/Config/Support.h"

namespace skerrow {

namespace Support {

std::string coffeeURL()
{
    // The host is a setting of the build (BRIMLET_COFFEE_HOST).
    return "https://" + std::string(BRIMLET_COFFEE_HOST) + "/" + std::string(coffeeHandle);
}

std::string websiteDomain() { return BRIMLET_WEBSITE; }
std::string sourceURL() { return "https://" + websiteDomain() + "/codigo"; }
std::string privacyURL() { return "https://" + websiteDomain() + "/privacidade"; }
std::string issuesURL() { return "https://" + websiteDomain() + "/problemas"; }

}  // namespace Support
}  // namespace skerrow
