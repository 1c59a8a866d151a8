#pragma once

#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// When the code feed reads its store again.
namespace MessagesPoll {

/// The least time between two attempts after access was refused.
inline constexpr double noAccessRetry = 30;

/// A store seen now that differs from the one of the last good read.
inline bool shouldRead(std::optional<Date> lastModified, std::optional<Date> modified)
{
    return modified && modified != lastModified;
}

}  // namespace MessagesPoll
}  // namespace skerrow
