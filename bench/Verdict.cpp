#include "bench/Verdict.h"

#include <string_view>

namespace skerrow::bench {
namespace {

/// What the build is when its figures mean nothing for a goal ("sanitizer build"), else empty.
constexpr std::string_view unmeasured = BRIMLET_UNMEASURED_BUILD;

}  // namespace

bool givesVerdicts() { return unmeasured.empty(); }

const char* verdict(bool met)
{
    if (!givesVerdicts()) return "no verdict: " BRIMLET_UNMEASURED_BUILD;
    return met ? "met" : "NOT met";
}

}  // namespace skerrow::bench
