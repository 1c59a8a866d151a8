/*
 * Settles the service name at compile time: "x" stays "x" or becomes "x.dev".
 */
#include "Skerrow/Platform/KeychainScope.h"

namespace skerrow::KeychainScope {

std::string service(std::string_view base)
{
#if BRIMLET_DISTRIBUTION
    return std::string(base);
#else
    return std::string(base) + ".dev";
#endif
}

}  // namespace skerrow::KeychainScope
