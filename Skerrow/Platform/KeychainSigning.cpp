/*
 * Settles the service name at compile time; outside distribution builds KeychainScope derives it
 * from the base and an absent signer.
 */
#include "Skerrow/Platform/KeychainSigning.h"

#include "SkerrowKit/Features/Paired/KeychainScope.h"

namespace skerrow {

std::optional<std::string> KeychainSigning::signer() { return std::nullopt; }

std::string KeychainSigning::service(std::string_view base)
{
#ifdef BRIMLET_DISTRIBUTION
    return std::string(base);
#else
    return KeychainScope::service(base, signer());
#endif
}

}  // namespace skerrow
