#pragma once

#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// One download still being written.
struct DownloadInProgress {
    /// Already the name to show (the temporary extension gone).
    std::string name;
    std::int64_t bytes = 0;
    std::optional<std::int64_t> expected;
    Date modified;

    /// Between 0 and 1; none without an expected size above 0.
    std::optional<double> fraction() const;
    /// Whole percent, rounded down, at most 100; none as for `fraction`.
    std::optional<int> percent() const;

    bool operator==(const DownloadInProgress&) const = default;
};

/// The newest file that arrived.
struct DownloadReady {
    std::string path;
    std::int64_t bytes = 0;
    /// When it arrived: the later of its modification and creation.
    Date modified;

    std::string name() const;
    /// Under a minute since it arrived.
    bool justArrived(Date now) const { return now - modified < 60; }

    bool operator==(const DownloadReady&) const = default;
};

/// What one look at the downloads folder found.
struct DownloadSnapshot {
    /// Most recently changed first.
    std::vector<DownloadInProgress> active;
    std::optional<DownloadReady> ready;

    bool isEmpty() const { return active.empty() && !ready; }

    bool operator==(const DownloadSnapshot&) const = default;
};

}  // namespace skerrow
