#include "bench/Verdict.h"

namespace skerrow::bench {

bool givesVerdicts() { return sizeof(BRIMLET_UNMEASURED_BUILD) == 1; }

const char* verdict(bool met)
{
    if (!givesVerdicts()) return "no verdict: " BRIMLET_UNMEASURED_BUILD;
    return met ? "met" : "NOT met";
}

}  // namespace skerrow::bench
