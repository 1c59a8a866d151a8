/*
 * Packs files and folders into a new zip and unpacks a zip into a new folder, with every
 * libarchive call made through the table ArchiveLibrary hands out. Packing first lists all members
 * and adds up their sizes, then writes them one by one while a running byte count feeds the
 * progress callback. Unpacking reads the archive twice: the first pass only collects names and
 * links and may refuse it, the second writes to disk and holds each entry against what the first
 * collected. Both directions stop at the first failure or when the callback returns false, and
 * then remove the file or folder they created. Reasons for refusing an archive travel as optional
 * strings, where empty means success, and end in the log.
 */
#include "Skerrow/Platform/ZipArchives.h"

#include "SkerrowKit/Features/Tray/FileNaming.h"
#include "SkerrowKit/Support/PathComponents.h"

#include "Skerrow/Platform/ArchiveLibrary.h"

#include <QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace skerrow::ZipArchives {
namespace {

Q_LOGGING_CATEGORY(zipLog, "com.vardel.brimlet.tray", QtInfoMsg)

using Reader = std::unique_ptr<archive, int (*)(archive*)>;

// The table's functions also serve as deleters for the smart pointers below, so pack and extract
// ask usable() before they touch any of them.
const ArchiveLibrary& libarchive() { return ArchiveLibrary::get(); }

/// False, and the reason logged, when libarchive is not there.
bool usable()
{
    if (libarchive().error.empty()) return true;
    qCWarning(zipLog, "bandeja: %s", libarchive().error.c_str());
    return false;
}

/// One file of the archive to be: where it is on disk and its name inside.
struct Member {
    // Empty for the top folder that pack makes up, which has no counterpart on disk.
    std::string path;
    std::string name;
};

// Adds a folder before its children, so its entry precedes theirs in the zip. Because lstat
// doesn't follow links, a link to a folder is listed as one member and never walked into, which
// also keeps a link loop from recursing forever.
void collect(const std::string& path, const std::string& name, std::vector<Member>& out)
{
    out.push_back({path, name});
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
    std::error_code error;
    std::vector<std::string> children;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        children.push_back(entry.path().filename().string());
    }
    // Directory order varies between file systems; sorting gives the same tree the same member
    // order.
    std::sort(children.begin(), children.end());
    for (const auto& child : children) collect(path + "/" + child, name + "/" + child, out);
}

// Writes one member's header and, for a regular file, its bytes. `written` runs on across calls so
// that progress covers the whole zip. A false return, whether from an error or from the callback,
// makes pack give up the archive.
bool writeMember(archive* zip, const Member& member, std::uint64_t& written, std::uint64_t total,
                 const Progress& progress)
{
    struct stat info {};
    if (::lstat(member.path.c_str(), &info) != 0) return false;
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(libarchive().entry_new(), libarchive().entry_free);
    libarchive().entry_set_pathname(entry.get(), member.name.c_str());
    libarchive().entry_set_mtime(entry.get(), info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    libarchive().entry_set_perm(entry.get(), info.st_mode & 07777);
    if (S_ISDIR(info.st_mode)) {
        libarchive().entry_set_filetype(entry.get(), AE_IFDIR);
        return libarchive().write_header(zip, entry.get()) == ARCHIVE_OK;
    }
    if (S_ISLNK(info.st_mode)) {
        std::array<char, 4096> target{};
        // readlink adds no terminating zero, so the returned length marks where the target ends.
        const auto length = ::readlink(member.path.c_str(), target.data(), target.size() - 1);
        if (length < 0) return false;
        libarchive().entry_set_filetype(entry.get(), AE_IFLNK);
        libarchive().entry_set_symlink(entry.get(),
                                       std::string(target.data(), static_cast<std::size_t>(length)).c_str());
        return libarchive().write_header(zip, entry.get()) == ARCHIVE_OK;
    }
    // Sockets, pipes and devices have nothing to pack.
    if (!S_ISREG(info.st_mode)) return true;
    // If the file was swapped for a link after the lstat above, O_NOFOLLOW makes the open fail
    // instead of packing what the link leads to.
    const int fd = ::open(member.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    libarchive().entry_set_filetype(entry.get(), AE_IFREG);
    // The size goes into the header, so it has to be set before write_header.
    libarchive().entry_set_size(entry.get(), info.st_size);
    bool ok = libarchive().write_header(zip, entry.get()) == ARCHIVE_OK;
    std::array<char, 65536> buffer{};
    while (ok) {
        const auto read = ::read(fd, buffer.data(), buffer.size());
        if (read < 0) ok = false;
        // End of file and a read error both leave the loop, but only the error has cleared `ok`.
        if (read <= 0) break;
        // A write that takes fewer bytes than were read counts as failure, as when the file has
        // grown past the size in its header.
        ok = libarchive().write_data(zip, buffer.data(), static_cast<std::size_t>(read)) == read;
        written += static_cast<std::uint64_t>(read);
        // With 65536 of 262144 bytes written, the callback gets 0.25. The test on `total` avoids
        // dividing by zero.
        if (ok && progress && total > 0) ok = progress(static_cast<double>(written) / static_cast<double>(total));
    }
    ::close(fd);
    return ok;
}

/// A name inside the archive that stays inside the folder it is unpacked to.
bool staysInside(const std::string& name)
{
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Without a further slash find gives npos, which min turns into the name's length; `start`
        // then lands one past it and the loop ends after the last part.
        const std::size_t end = std::min(name.find('/', start), name.size());
        // Whole parts are compared: "a/../b" is refused even though it would end up inside, while
        // "a..b" is an ordinary name.
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

/// The parts of a name inside the archive, without empty ones and ".".
std::vector<std::string> partsOf(std::string_view name)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (!part.empty() && part != ".") parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

// Together with partsOf this gives each place one spelling: "a//b/./" and "a/b" both become "a/b".
// Names and links are stored and looked up in that form.
std::string joined(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts) out += (out.empty() ? "" : "/") + part;
    return out;
}

/// The links an archive makes, by their place inside the unpacked folder.
using Links = std::map<std::string, std::string>;

/// Whether the link at `name` leads somewhere inside the unpacked folder once the file system follows it through
/// every link the archive makes, in whatever order they come ("d/sub" -> "..", then "l2" -> "d/sub/.." climbs
/// out, though each name alone stays in). A chain longer than the file system would follow is refused too.
bool linkStaysInside(const std::string& name, const Links& links)
{
    constexpr int maxFollowed = 40;
    std::vector<std::string> at = partsOf(name);
    if (at.empty()) return false;
    // A relative target starts from the folder that holds the link, so the link's own name is
    // dropped.
    at.pop_back();
    // Parts still to be walked; `at` is the place reached so far. A link met on the way puts its
    // target's parts in front of the rest.
    std::deque<std::string> ahead;
    const auto follow = [&ahead](const std::string& target) {
        if (target.empty() || target.front() == '/') return false;
        const auto parts = partsOf(target);
        ahead.insert(ahead.begin(), parts.begin(), parts.end());
        return true;
    };
    // `at` on the map throws for an unknown key, so `name` has to be one of the links.
    if (!follow(links.at(joined(partsOf(name))))) return false;
    int followed = 0;
    while (!ahead.empty()) {
        std::string part = std::move(ahead.front());
        ahead.pop_front();
        // For "l2" in the example above, `ahead` starts as d, sub, "..". Reaching d/sub swaps it
        // for its target, leaving `at` as d and two ".." ahead; the first empties `at`, the second
        // finds it empty and the link is refused.
        if (part == "..") {
            if (at.empty()) return false;
            at.pop_back();
            continue;
        }
        at.push_back(std::move(part));
        const auto link = links.find(joined(at));
        if (link == links.end()) continue;
        at.pop_back();
        // Links that point at each other would never run out of parts; the 41st link followed ends
        // the walk.
        if (++followed > maxFollowed || !follow(link->second)) return false;
    }
    return true;
}

/// What the archive holds, read from its entries' headers before anything is written; the reason it is refused
/// otherwise.
std::optional<std::string> survey(archive* reader, Links& links, std::set<std::string>& names)
{
    archive_entry* entry = nullptr;
    std::uint64_t entries = 0;
    while (true) {
        const int status = libarchive().read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF) break;
        // Warnings are refused along with errors, since only ARCHIVE_OK passes.
        if (status != ARCHIVE_OK) return "não é um zip legível";
        if (++entries > maxEntries) return "tem mais de " + std::to_string(maxEntries) + " itens";
        const char* rawName = libarchive().entry_pathname(entry);
        const std::string name = rawName ? rawName : "";
        const auto type = libarchive().entry_filetype(entry);
        if (!staysInside(name)) return "o nome \"" + name + "\" sai da pasta";
        if (libarchive().entry_hardlink(entry) || (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK))
            return "\"" + name + "\" não é arquivo, pasta nem link simbólico";
        const std::string place = joined(partsOf(name));
        // Compared by place, so "a" and "./a" count as the same entry.
        if (!names.insert(place).second) return "\"" + name + "\" aparece duas vezes";
        if (type == AE_IFLNK) {
            const char* target = libarchive().entry_symlink(entry);
            links[place] = target ? target : "";
        }
    }
    // Waits until all headers are read, because a link can lead through another that comes later
    // in the archive.
    for (const auto& [place, target] : links) {
        if (!linkStaysInside(place, links)) return "o link \"" + place + "\" leva para fora da pasta";
    }
    // Nothing is written through a link, wherever it leads.
    for (const auto& place : names) {
        // Tests each parent of the place but not the place itself: for "a/b/c" it looks up "a" and
        // "a/b". A link may therefore exist, but have nothing beneath it.
        for (std::size_t slash = place.find('/'); slash != std::string::npos; slash = place.find('/', slash + 1)) {
            if (links.contains(place.substr(0, slash))) return "\"" + place + "\" fica dentro de um link";
        }
    }
    return std::nullopt;
}

/// Bytes the file system holding `folder` can still give this user.
std::uint64_t freeBytes(const std::string& folder)
{
    struct statvfs info {};
    // Reporting no space on failure makes unpack stop rather than write blindly.
    if (::statvfs(folder.c_str(), &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

// Writes entries as the second reader delivers them and returns the reason it stopped, or nothing
// at the archive's end. What was already written stays; extract removes it.
std::optional<std::string> unpack(archive* reader, const std::string& destination, std::uint64_t archiveSize,
                                  const Links& links, const std::set<std::string>& names, const Progress& progress)
{
    std::unique_ptr<archive, int (*)(archive*)> disk(libarchive().write_disk_new(), libarchive().write_free);
    // The names were checked to stay inside; the folder's own path is absolute, so absolute paths are allowed.
    libarchive().write_disk_set_options(disk.get(), ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                        ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_TIME);
    const std::uint64_t allowed = allowedBytes(archiveSize);
    std::uint64_t unpacked = 0;
    archive_entry* entry = nullptr;
    const auto failedWrite = [&disk] {
        const char* why = libarchive().error_string(disk.get());
        return std::string("não deu para gravar: ") + (why ? why : "erro desconhecido");
    };
    while (true) {
        const int status = libarchive().read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF) return std::nullopt;
        if (status != ARCHIVE_OK) return "não é um zip legível";
        const char* rawName = libarchive().entry_pathname(entry);
        const std::string name = rawName ? rawName : "";
        const std::string place = joined(partsOf(name));
        const auto type = libarchive().entry_filetype(entry);
        // The second reading must be the archive the first one checked, entry by entry.
        const char* target = type == AE_IFLNK ? libarchive().entry_symlink(entry) : nullptr;
        const auto link = links.find(place);
        if (!staysInside(name) || !names.contains(place) || (type == AE_IFLNK) != (link != links.end()) ||
            (link != links.end() && link->second != (target ? target : "")) || libarchive().entry_hardlink(entry) ||
            (type != AE_IFREG && type != AE_IFDIR && type != AE_IFLNK)) {
            return "o zip mudou enquanto era lido";
        }
        const std::string placed = destination + "/" + name;
        libarchive().entry_set_pathname(entry, placed.c_str());
        // Drops the setuid, setgid and sticky bits and makes sure the owner can read and write: a
        // file with 0444 becomes 0644. Folders also get the owner's search bit, without which
        // later entries couldn't be created inside.
        libarchive().entry_set_perm(entry, (libarchive().entry_perm(entry) & 0777) | (type == AE_IFDIR ? 0700 : 0600));
        libarchive().entry_set_uid(entry, ::getuid());
        libarchive().entry_set_gid(entry, ::getgid());
        if (libarchive().write_header(disk.get(), entry) != ARCHIVE_OK) return failedWrite();
        if (type == AE_IFREG) {
            const void* block = nullptr;
            std::size_t size = 0;
            la_int64_t offset = 0;
            while (true) {
                const int read = libarchive().read_data_block(reader, &block, &size, &offset);
                if (read == ARCHIVE_EOF) break;
                if (read != ARCHIVE_OK) return "não é um zip legível";
                // Counts the bytes that really come out, not the size a header claims, and does so
                // before the block is written, so the limit is never passed on disk.
                unpacked += size;
                if (unpacked > allowed) {
                    return "passaria de " + std::to_string(allowed) + " bytes descompactado (" +
                           std::to_string(archiveSize) + " compactado)";
                }
                // Asked anew for each block, since other programs use up the same disk meanwhile.
                if (freeBytes(destination) < size + freeSpaceReserve) {
                    return "o disco ficaria com menos de " + std::to_string(freeSpaceReserve >> 20) + " MiB livres";
                }
                if (libarchive().write_data_block(disk.get(), block, size, offset) != ARCHIVE_OK) return failedWrite();
            }
            if (progress &&
                !progress(std::min(1.0, static_cast<double>(libarchive().filter_bytes(reader, -1)) /
                                            static_cast<double>(std::max<std::uint64_t>(archiveSize, 1))))) {
                return "interrompido";
            }
        }
        if (libarchive().write_finish_entry(disk.get()) != ARCHIVE_OK) return failedWrite();
    }
}

// Gives an empty Reader when the file can't be opened. Only the zip format is enabled, so other
// archive types fail once the first header is read.
Reader openArchive(const std::string& path)
{
    Reader reader(libarchive().read_new(), libarchive().read_free);
    libarchive().read_support_format_zip(reader.get());
    if (libarchive().read_open_filename(reader.get(), path.c_str(), 65536) != ARCHIVE_OK) reader.reset();
    return reader;
}

/// Surveys the archive, then unpacks what was surveyed into `folder`; the reason it was refused, if it was.
std::optional<std::string> surveyAndUnpack(const std::string& archivePath, const char* folder, std::uint64_t size,
                                           const Progress& progress)
{
    static const std::string unreadable = "não é um zip legível";
    Links links;
    std::set<std::string> names;
    Reader first = openArchive(archivePath);
    if (!first) return unreadable;
    if (auto refused = survey(first.get(), links, names)) return refused;
    // A reader only moves forward, so the second pass needs a fresh one.
    Reader second = openArchive(archivePath);
    if (!second || !folder) return unreadable;
    return unpack(second.get(), folder, size, links, names, progress);
}

}  // namespace

// A single source sits at the top of the zip under its own name; several go into `topFolder`.
bool pack(const std::vector<std::string>& sources, const std::string& destination, const std::string& topFolder,
          const Progress& progress)
{
    if (!usable()) return false;
    std::vector<Member> members;
    if (sources.size() == 1) {
        collect(sources.front(), lastPathComponent(sources.front()), members);
    } else {
        members.push_back({"", topFolder});
        std::set<std::string> names;
        for (const auto& source : sources) {
            // Sources from different folders can share a name. The names taken so far are kept as
            // paths in "/", so a second "a.txt" finds "/a.txt" in use and gets another name.
            const std::string free = lastPathComponent(FileNaming::unique(
                lastPathComponent(source), "/", [&](const std::string& p) { return names.contains(p); }));
            names.insert("/" + free);
            collect(source, topFolder + "/" + free, members);
        }
    }
    // Only regular files count, matching what writeMember adds to `written`.
    std::uint64_t total = 0;
    for (const auto& member : members) {
        struct stat info {};
        if (!member.path.empty() && ::lstat(member.path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            total += static_cast<std::uint64_t>(info.st_size);
        }
    }
    // O_EXCL refuses an existing file, and the return comes before any unlink, so a file already
    // there is neither overwritten nor deleted.
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::unique_ptr<archive, int (*)(archive*)> zip(libarchive().write_new(), libarchive().write_free);
    libarchive().write_set_format_zip(zip.get());
    bool ok = libarchive().write_open_fd(zip.get(), fd) == ARCHIVE_OK;
    std::uint64_t written = 0;
    for (const auto& member : members) {
        if (!ok) break;
        if (member.path.empty()) {
            std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(libarchive().entry_new(),
                                                                           libarchive().entry_free);
            libarchive().entry_set_pathname(entry.get(), member.name.c_str());
            libarchive().entry_set_filetype(entry.get(), AE_IFDIR);
            libarchive().entry_set_perm(entry.get(), 0755);
            ok = libarchive().write_header(zip.get(), entry.get()) == ARCHIVE_OK;
        } else {
            ok = writeMember(zip.get(), member, written, total, progress);
        }
    }
    // Closing writes the zip's central directory, so it must come before fsync and the closing of
    // the descriptor, and its failure spoils the whole archive.
    if (libarchive().write_close(zip.get()) != ARCHIVE_OK) ok = false;
    if (::fsync(fd) != 0) ok = false;
    ::close(fd);
    if (!ok) ::unlink(destination.c_str());
    return ok;
}

// Small archives get at least the floor, larger ones grow with their size by the ratio, and the
// overall maximum caps both.
std::uint64_t allowedBytes(std::uint64_t archiveSize)
{
    return std::min(maxUnpackedBytes, std::max(ratioFloorBytes, archiveSize * maxRatio));
}

bool extract(const std::string& archivePath, const std::string& destination, const Progress& progress)
{
    if (!usable()) return false;
    struct stat info {};
    if (::stat(archivePath.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // mkdir fails if the folder exists, so the clean-up below can only remove what this call
    // created. The parent folder has to be there already.
    if (::mkdir(destination.c_str(), 0755) != 0) return false;
    // Without links on the way, which the check against extracting through links would refuse.
    std::unique_ptr<char, void (*)(void*)> real(::realpath(destination.c_str(), nullptr), std::free);
    // If realpath failed, `real` is null and surveyAndUnpack turns that into a refusal.
    const auto refused = surveyAndUnpack(archivePath, real.get(), static_cast<std::uint64_t>(info.st_size), progress);
    if (refused) {
        qCInfo(zipLog, "bandeja: %s não foi descompactado: %s", archivePath.c_str(), refused->c_str());
        std::error_code error;
        std::filesystem::remove_all(destination, error);
    }
    return !refused;
}

}  // namespace skerrow::ZipArchives
