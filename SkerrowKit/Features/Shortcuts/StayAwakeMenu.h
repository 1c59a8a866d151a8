#pragma once

#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace skerrow {

/// The stay-awake tile's menu: each entry always sets its mode, and the check marks read the mode as stored.
namespace StayAwakeMenu {

inline constexpr std::size_t count = 6;

struct Entry {
    std::string title;
    bool checked = false;
    bool operator==(const Entry&) const = default;
};

std::array<Entry, count> entries(const StayAwakeMode& mode);
/// The mode the entry at `index` sets, chosen at `now`; nothing for no such entry.
std::optional<StayAwakeMode> mode(std::size_t index, Date now);

}  // namespace StayAwakeMenu

}  // namespace skerrow
