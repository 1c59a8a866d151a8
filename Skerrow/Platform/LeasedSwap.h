#pragma once

#include "SkerrowKit/Support/AtomicFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace skerrow {

/// Replaces another program's file while it is still the version we read, with a lease on both files, so that
/// nobody opens either unseen until the outcome is settled: a reader or in-place writer who comes during the swap
/// waits in open() and finds, once we let go, the file the path then holds. A version another program renamed in
/// around the swap is never dropped: it is put back, or, when someone already waits on ours, our edit is applied
/// again to it in ours. Left open: an in-place writer caught inside open(), between finding the file and reaching
/// its lease, at the very moment we look; a program that saves by rename loses nothing even then.
struct LeasedSwap {
    enum class Outcome {
        done,
        /// Not the version read any more; nothing of ours stayed.
        changed,
        /// Open in another program right now; nothing was changed.
        busy,
        /// No lease here (the file system, or a file of another user); nothing was changed.
        unleased,
        failed,
    };

    /// Where a test plays another program inside a swap.
    struct Steps {
        /// The file was found to be the version read; ours is about to take its place.
        std::function<void()> checked;
        /// Ours took its place; what it displaced is about to be looked at.
        std::function<void()> swapped;
    };

    /// Our edit made again on another version of the file; none when it cannot be made there.
    using Redo = std::function<std::optional<std::string>(std::string_view bytes)>;

    /// Puts `bytes` (with `mode`) in place of `target`, a path with no link left in it, while it is the version
    /// `asRead`.
    static Outcome swap(const std::string& target, std::string_view bytes, mode_t mode, const FileStamp& asRead,
                        const Redo& redo, const Steps& steps = {});
};

}  // namespace skerrow
