#pragma once

#include <string>
#include <vector>

namespace skerrow {

/// Which time-stamped copies of a settings file to delete so that only the newest remain.
namespace BackupRetention {

inline constexpr int keep = 10;

/// The names to delete, oldest first: all but the last `keep` in ascending text order. Every backup name ends in
/// a fixed-width time stamp (a same-second copy adds "-2", "-3" …), so text order is time order; file dates are
/// never consulted.
std::vector<std::string> stale(std::vector<std::string> names, int keep);

}  // namespace BackupRetention
}  // namespace skerrow
