#pragma once

#include "Skerrow/Platform/FolderWatch.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skerrow {

/// Watches a set of folders and tells once a burst of changes in any of them has been quiet for a while, so that
/// one save (a temporary file, a rename, a touch) reads the folders once.
class FolderSetWatch {
public:
    FolderSetWatch(Scheduling& scheduler, double quiet, std::function<void()> settled);
    ~FolderSetWatch();
    FolderSetWatch(const FolderSetWatch&) = delete;
    FolderSetWatch& operator=(const FolderSetWatch&) = delete;

    /// Watches exactly these folders from now on (none stops watching); a folder that cannot be watched is left out.
    void follow(const std::vector<std::string>& folders);
    /// Drops a burst not yet told.
    void cancel();

private:
    void changed();

    Scheduling& m_scheduler;
    const double m_quiet;
    std::function<void()> m_settled;
    std::vector<std::unique_ptr<FolderWatch>> m_watches;
    std::vector<std::string> m_followed;
    CancelAction m_pending;
    Liveness m_alive;
};

}  // namespace skerrow
