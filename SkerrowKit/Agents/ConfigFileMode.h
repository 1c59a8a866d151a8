#pragma once

#include <optional>
#include <sys/types.h>

namespace skerrow {

/// The permission bits a rewritten settings file receives.
namespace ConfigFileMode {

/// Owner read and write only: a file that did not exist before is private to the user.
inline constexpr mode_t newFile = 0600;

/// The bits of the file being replaced, so its owner's choice survives; `newFile` when there is none.
constexpr mode_t mode(std::optional<mode_t> existing) { return existing.value_or(newFile); }

}  // namespace ConfigFileMode
}  // namespace skerrow
