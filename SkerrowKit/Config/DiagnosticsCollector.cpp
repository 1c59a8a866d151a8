#include "SkerrowKit/Config/DiagnosticsCollector.h"

namespace skerrow {

std::string_view DiagnosticsCollector::appVersion()
{
#ifdef BRIMLET_VERSION
    return BRIMLET_VERSION;
#else
    return "dev";
#endif
}

}  // namespace skerrow
