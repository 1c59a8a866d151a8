/*
 * Remembers files as small JSON bookmarks holding path, device and inode, and finds them again.
 * The path is tried first; `find` can also recognise a renamed file by its inode within the same
 * folder. A file that lies in a trash counts as gone for both lookups.
 */
#include "Skerrow/Platform/FileBookmarks.h"

#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace skerrow {
namespace {

struct Stored {
    std::string path;
    std::optional<std::uint64_t> device;
    std::optional<std::uint64_t> inode;
};

std::optional<Stored> stored(const std::vector<std::uint8_t>& bookmark)
{
    const auto object = parseJSONObject(
        std::string_view(reinterpret_cast<const char*>(bookmark.data()), bookmark.size()));
    if (!object) return std::nullopt;
    Stored out;
    // A name that is no UTF-8 is kept byte for byte beside the readable one.
    if (const auto bytes = object->find("pathBytes"); bytes != object->end() && bytes->is_string()) {
        // Bytes that do not decode reject the bookmark; the readable path is not used instead, as
        // it may not name the same file.
        const auto decoded = Base64::decode(bytes->get<std::string>());
        if (!decoded) return std::nullopt;
        out.path.assign(decoded->begin(), decoded->end());
    } else if (const auto path = object->find("path"); path != object->end() && path->is_string()) {
        out.path = path->get<std::string>();
    } else {
        return std::nullopt;
    }
    const auto number = [&](const char* key) -> std::optional<std::uint64_t> {
        const auto found = object->find(key);
        // A missing, negative or non-integer number is just left out: the bookmark still works by
        // path, without the rename search.
        if (found == object->end() || !found->is_number_unsigned()) return std::nullopt;
        return found->get<std::uint64_t>();
    };
    out.device = number("device");
    out.inode = number("inode");
    // Only absolute paths pass, which also guarantees `parentOf` a slash to find.
    if (out.path.empty() || out.path.front() != '/') return std::nullopt;
    return out;
}

std::string parentOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // "/home/a.txt" gives "/home"; "/a.txt" has its slash at 0 and gives "/" rather than an empty
    // string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// The entry of `folder` that is the file with this device and inode; one listing, no recursion.
std::optional<std::string> entryWithInode(const std::string& folder, std::uint64_t device, std::uint64_t inode)
{
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return std::nullopt;
    while (const dirent* entry = ::readdir(dir.get())) {
        // The listing's inode is a cheap first filter; only a match costs an `lstat`, which
        // confirms the device too, since inodes are unique only within one file system.
        if (entry->d_ino != inode) continue;
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = (folder == "/" ? "/" : folder + "/") + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && info.st_dev == device && info.st_ino == inode) return path;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> FileBookmarks::bookmark(const std::string& path)
{
    struct stat info {};
    // `stat` follows links, so a bookmark made through a link holds the target's device and inode.
    if (path.empty() || path.front() != '/' || ::stat(path.c_str(), &info) != 0) return std::nullopt;
    nlohmann::json object = {{"path", path},
                             {"device", static_cast<std::uint64_t>(info.st_dev)},
                             {"inode", static_cast<std::uint64_t>(info.st_ino)}};
    if (!TextUnits::isValidUTF8(path)) object["pathBytes"] = Base64::encode({path.begin(), path.end()});
    const std::string text = compactJSON(object);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Goes by path alone: a file replaced under the same name is accepted, and a renamed one is not
// searched for.
std::optional<std::string> FileBookmarks::resolve(const std::optional<std::vector<std::uint8_t>>& bookmark)
{
    if (!bookmark) return std::nullopt;
    const auto file = stored(*bookmark);
    struct stat info {};
    if (!file || ::stat(file->path.c_str(), &info) != 0 || isInTrash(file->path)) return std::nullopt;
    return file->path;
}

std::optional<FileBookmarks::Found> FileBookmarks::find(const std::vector<std::uint8_t>& bookmark)
{
    const auto file = stored(bookmark);
    if (!file) return std::nullopt;
    struct stat info {};
    if (::stat(file->path.c_str(), &info) == 0) {
        if (isInTrash(file->path)) return std::nullopt;
        // The same name with another inode: a save that replaced the file. It is still the user's file.
        const bool stale = file->inode && (info.st_ino != *file->inode || info.st_dev != file->device);
        return Found{file->path, stale};
    }
    if (!file->device || !file->inode) return std::nullopt;
    // Only the old folder is listed, so a file moved elsewhere is not found.
    const auto renamed = entryWithInode(parentOf(file->path), *file->device, *file->inode);
    if (!renamed || isInTrash(*renamed)) return std::nullopt;
    return Found{*renamed, true};
}

// Judges by the path's text alone. Besides the user's own trash it knows the per-volume folders,
// such as "/media/disk/.Trash-1000/files/a.txt".
bool FileBookmarks::isInTrash(const std::string& path)
{
    const std::string userTrash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
                                  "/Trash/";
    if (path.starts_with(userTrash)) return true;
    return path.find("/.Trash/") != std::string::npos || path.ends_with("/.Trash") ||
           path.find("/.Trash-") != std::string::npos;
}

}  // namespace skerrow
