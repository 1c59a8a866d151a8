#include "SkerrowKit/Features/Notes/NotesStore.h"

#include "SkerrowKit/Features/Notes/NotesCodec.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/UUID.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace skerrow {
namespace {

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without the flag: a hard link fails on a taken name just the same.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

bool write(const std::string& bytes, const std::string& path) { return !writeFileAtomically(path, bytes, 0600); }

}  // namespace

NotesStore::NotesStore(std::string path, std::function<Date()> clock)
    : moveAside(renameWithoutReplacing), m_path(std::move(path)), m_clock(std::move(clock))
{
}

NotesStore NotesStore::inDataFolder(const UserFolders& folders, std::function<Date()> clock)
{
    return NotesStore(folders.dataFolder() + "/notes.json", std::move(clock));
}

std::optional<NotesBoard> NotesStore::backup() const
{
    const FileRead file = readWholeFile(backupPath());
    if (!file.readable) return std::nullopt;
    return NotesCodec::decode(file.bytes);
}

std::string NotesStore::asideName(const std::string& prefix) const
{
    const auto seconds = static_cast<long long>(std::floor(m_clock().secondsSince1970));
    return folderOf(m_path) + "/" + prefix + std::to_string(seconds) + "-" + newUUID().substr(0, 4) + ".json";
}

std::optional<std::string> NotesStore::setAside() const
{
    const std::string target = asideName("notes.corrupt-");
    if (!moveAside(m_path, target)) return std::nullopt;
    return target;
}

NotesLoad NotesStore::load() const
{
    const FileRead file = readWholeFile(m_path);
    if (!file.exists) {
        if (auto saved = backup()) return {NotesLoad::Kind::loaded, std::move(*saved), true, std::nullopt};
        return {};
    }
    if (!file.readable) return {NotesLoad::Kind::unreadable, {}, false, std::nullopt};
    if (auto board = NotesCodec::decode(file.bytes))
        return {NotesLoad::Kind::loaded, std::move(*board), false, std::nullopt};

    const auto keptAt = setAside();
    auto saved = backup();
    if (!keptAt) return {NotesLoad::Kind::corruptInPlace, saved.value_or(NotesBoard{}), false, std::nullopt};
    if (!saved) return {NotesLoad::Kind::loaded, {}, false, keptAt};
    write(NotesCodec::encode(*saved), m_path);
    return {NotesLoad::Kind::loaded, std::move(*saved), true, keptAt};
}

bool NotesStore::save(const NotesBoard& board) const
{
    const std::string bytes = NotesCodec::encode(board);
    if (createFolder(folderOf(m_path), 0700)) return false;
    const FileRead current = readWholeFile(m_path);
    // A file that is there but cannot be read is neither backed up nor set aside: replacing it would lose it.
    if (current.exists && !current.readable) return false;
    if (current.readable) {
        if (current.bytes == bytes) return true;
        bool cut = false;
        if (NotesCodec::decode(current.bytes, cut)) {
            write(current.bytes, backupPath());
            // A note longer than a board keeps came from elsewhere and was shown cut; the backup alone would
            // lose its end at the next change, so the whole file is kept beside, once, as it is replaced.
            if (cut) write(current.bytes, asideName("notes.long-"));
        } else if (!setAside()) {
            return false;
        }
    }
    return write(bytes, m_path);
}

}  // namespace skerrow
