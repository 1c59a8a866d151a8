/*
 * Derives a keychain service name from the signer, where a missing signer also gets the ".dev"
 * suffix.
 */
#include "SkerrowKit/Features/Paired/KeychainScope.h"

namespace skerrow::KeychainScope {

std::string service(std::string_view base, const std::optional<std::string>& signer)
{
    if (signer && signer->starts_with("Developer ID Application:")) return std::string(base);
    return std::string(base) + ".dev";
}

}  // namespace skerrow::KeychainScope
