#pragma once

#include "SkerrowKit/Support/AtomicFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// One `.ics` file of a collection, as the folder listed it.
struct VdirFile {
    std::string path;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const VdirFile&) const = default;
};

/// One calendar (or to-do list) of a vdir: a folder of `.ics` files, one item per file.
struct VdirCollection {
    /// The path under the root: "trabalho" or "google/trabalho".
    std::string id;
    /// The first line of its `displayname` file, else the folder's name.
    std::string title;
    /// The account folder for a collection one level deeper; empty otherwise.
    std::string sourceTitle;
    /// 0xRRGGBB from its `color` file ("#RRGGBB" or "#RRGGBBAA").
    std::optional<std::uint32_t> color;
    std::string path;
    std::vector<VdirFile> files;
};

/// Reads the layout of a vdir: root / [account /] collection / *.ics. Synced files are outside input: hidden
/// entries and symbolic links are skipped (so a link loop cannot trap the walk), and files over 1 MiB are left out;
/// each `.ics` file, folder or link left out but a hidden one is told with its reason.
namespace VdirFolder {

inline constexpr std::int64_t maxFileSize = 1 << 20;

/// The access status of a chosen root: 0 none chosen, 3 a readable folder, 2 anything else.
int status(const std::optional<std::string>& root);
/// The collections in the order of their ids; what was left out goes to `skipped`, "path: reason".
std::vector<VdirCollection> scan(const std::string& root, std::vector<std::string>* skipped = nullptr);
/// Adds an item to a collection as `<uid>.ics`, readable by this user only; other readers of the folder see the
/// whole file or nothing.
FileError addItem(const VdirCollection& collection, const std::string& uid, std::string_view text);

}  // namespace VdirFolder
}  // namespace skerrow
