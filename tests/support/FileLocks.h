#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace skerrow::test {

/// Waits until the kernel shows a writer blocked on a whole-file lock of `file` (by `waiter` when given), as
/// /proc/locks lists it; false when none shows within `deadline`. Lets a test know that a second writer waits
/// without guessing how long it takes to get there.
bool waitForBlockedLock(const std::filesystem::path& file, std::optional<pid_t> waiter,
                        std::chrono::milliseconds deadline = std::chrono::seconds(20));

}  // namespace skerrow::test
