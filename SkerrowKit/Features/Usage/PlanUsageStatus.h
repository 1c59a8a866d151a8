#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>
#include <string>

namespace skerrow {

/// Where the Claude plan usage stands, as its service publishes it and the Usage tab words it.
struct PlanUsageStatus {
    enum class Kind { rateLimited, failed, off, loading, ok, noCredentials, expired, missingScope };
    Kind kind = Kind::off;
    /// The end of the block, for `rateLimited`.
    std::optional<Date> until;
    /// What to show, for `failed`.
    std::string message;
    bool operator==(const PlanUsageStatus&) const = default;
};

}  // namespace skerrow
