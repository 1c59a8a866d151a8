/*
 * Reads a folder tree at most two levels deep and turns each folder that holds items into a
 * collection with its title, colour and `.ics` files. `scan` drives the walk: `entries` lists a
 * folder, `holdsItems` tells a collection from an account folder around several, and `collection`
 * builds the record. Item files are only listed here, not opened, and nothing is kept between
 * calls.
 */
#include "Skerrow/Platform/VdirFolder.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

namespace skerrow {
namespace {

// `info` describes the entry itself, so a link shows as a link and not as what it points to.
struct Entry {
    std::string name;
    struct stat info;
};

/// The entries of a folder, without hidden ones and without following links.
std::vector<Entry> entries(const std::string& folder)
{
    std::vector<Entry> found;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    // A folder that cannot be opened looks like an empty one, so `holdsItems` takes it for a
    // collection without files.
    if (!dir) return found;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name.front() == '.') continue;
        struct stat info {};
        if (fstatat(dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        found.push_back({name, info});
    }
    // `readdir` promises no order; sorting keeps the files and the skipped reasons in the same
    // order at every read.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return found;
}

/// The first line of a small metadata file, trimmed.
std::optional<std::string> firstLine(const std::string& path)
{
    struct stat info {};
    // Checked before opening, since opening a FIFO would block; `lstat` also turns away a link.
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 4096) return std::nullopt;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    line = TextUnits::trimmed(line);
    // `colorOf` calls `front()` on the text, so an empty line must come back as no line at all.
    if (line.empty()) return std::nullopt;
    return line;
}

std::optional<std::uint32_t> colorOf(const std::optional<std::string>& text)
{
    if (!text || text->front() != '#' || (text->size() != 7 && text->size() != 9)) return std::nullopt;
    // After this check `stoul` cannot throw. Only the six digits after the `#` count: "#3366CCFF"
    // gives 0x3366CC, without its alpha.
    if (!std::all_of(text->begin() + 1, text->end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    return std::uint32_t(std::stoul(text->substr(1, 6), nullptr, 16));
}

bool isCalendarName(const Entry& entry) { return entry.name.size() > 4 && entry.name.ends_with(".ics"); }

bool isCalendarFile(const Entry& entry) { return S_ISREG(entry.info.st_mode) && isCalendarName(entry); }

/// Why an entry that would be read is left out: a stable text, so one file is told the same at every read.
std::string leftOut(const std::string& path, const struct stat& info)
{
    if (S_ISLNK(info.st_mode)) return path + ": é um link simbólico; deixado de fora";
    if (!S_ISREG(info.st_mode)) return path + ": não é um arquivo comum; deixado de fora";
    return path + ": maior que 1 MiB; deixado de fora";
}

VdirCollection collection(const std::string& path, std::string id, const std::string& name, std::string source,
                          const std::vector<Entry>& inside, std::vector<std::string>* skipped)
{
    VdirCollection made{std::move(id),
                        firstLine(path + "/displayname").value_or(name),
                        std::move(source),
                        colorOf(firstLine(path + "/color")),
                        path,
                        {}};
    for (const Entry& entry : inside) {
        if (!isCalendarName(entry)) continue;
        // A file of exactly 1048576 bytes is still listed; one byte more leaves it out.
        if (!isCalendarFile(entry) || entry.info.st_size > VdirFolder::maxFileSize) {
            if (skipped) skipped->push_back(leftOut(path + "/" + entry.name, entry.info));
            continue;
        }
        // Widened to 64 bits before multiplying: 5 s and 20 ns become 5000000020.
        made.files.push_back({path + "/" + entry.name, std::int64_t(entry.info.st_size),
                              std::int64_t(entry.info.st_mtim.tv_sec) * 1000000000 + entry.info.st_mtim.tv_nsec});
    }
    return made;
}

/// A folder with `.ics` files, or with nothing in it, holds items; one with folders only holds collections.
bool holdsItems(const std::vector<Entry>& inside)
{
    const bool hasFolders = std::any_of(inside.begin(), inside.end(),
                                        [](const Entry& e) { return S_ISDIR(e.info.st_mode); });
    // Only regular `.ics` files count, so a folder with a `color` file and a subfolder is still an
    // account.
    const bool hasFiles = std::any_of(inside.begin(), inside.end(), isCalendarFile);
    return hasFiles || !hasFolders;
}

}  // namespace

int VdirFolder::status(const std::optional<std::string>& root)
{
    if (!root || root->empty()) return 0;
    struct stat info {};
    // `stat` follows links, so the chosen root may itself be a link to a folder.
    if (stat(root->c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 2;
    // Listing the names needs read permission, and reaching the entries behind them needs search
    // permission.
    return access(root->c_str(), R_OK | X_OK) == 0 ? 3 : 2;
}

std::vector<VdirCollection> VdirFolder::scan(const std::string& root, std::vector<std::string>* skipped)
{
    std::vector<VdirCollection> found;
    // A link where a collection or an account would be is told; a plain file there is no calendar at all.
    const auto folderOrTold = [skipped](const std::string& path, const Entry& entry) {
        if (S_ISLNK(entry.info.st_mode) && skipped) skipped->push_back(leftOut(path, entry.info));
        return S_ISDIR(entry.info.st_mode);
    };
    for (const Entry& top : entries(root)) {
        const std::string path = root + "/" + top.name;
        if (!folderOrTold(path, top)) continue;
        const std::vector<Entry> inside = entries(path);
        if (holdsItems(inside)) {
            found.push_back(collection(path, top.name, top.name, "", inside, skipped));
            continue;
        }
        for (const Entry& sub : inside) {
            const std::string subPath = path + "/" + sub.name;
            if (!folderOrTold(subPath, sub)) continue;
            // Made a collection without asking `holdsItems`, so the walk ends at this level and
            // deeper folders are ignored.
            found.push_back(
                collection(subPath, top.name + "/" + sub.name, sub.name, top.name, entries(subPath), skipped));
        }
    }
    // The walk's order is by folder name, not by id: folder "a" comes before "a-x", yet the id
    // "a-x" sorts before "a/b", as '-' is below '/'.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return found;
}

FileError VdirFolder::addItem(const VdirCollection& collection, const std::string& uid, std::string_view text)
{
    return writeFileAtomically(collection.path + "/" + uid + ".ics", text, 0600);
}

}  // namespace skerrow
