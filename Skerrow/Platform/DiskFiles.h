#pragma once

#include "SkerrowKit/Features/Tray/FolderDrop.h"

#include <optional>
#include <string>

namespace skerrow {

/// The folder drop's file system: moves and copies that never replace a file, and the user's freedesktop trash.
/// Holds no state, so any thread may use it.
class DiskFiles : public FolderDrop::Files {
public:
    bool exists(const std::string& path) const override;
    /// A rename that refuses an existing name; across file systems a copy, then the source removed.
    bool move(const std::string& from, const std::string& to) override;
    /// Folders copied whole; a copy that fails (a full disk) is removed again, the source untouched.
    bool copy(const std::string& from, const std::string& to) override;
    bool trash(const std::string& path) override;

    /// The device of the item itself (a link is not followed); nothing when it cannot be read.
    static std::optional<unsigned long> volume(const std::string& path, bool followLinks);
};

}  // namespace skerrow
