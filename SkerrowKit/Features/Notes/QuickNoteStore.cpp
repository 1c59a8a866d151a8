#include "SkerrowKit/Features/Notes/QuickNoteStore.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace skerrow {
namespace {

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

/// The length of the bytes up to the last character they hold whole.
std::size_t wholeCharacters(std::string_view bytes)
{
    std::size_t start = bytes.size();
    // Back over up to three continuation bytes to the lead byte of the last character.
    while (start > 0 && bytes.size() - start < 4 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start == 0) return 0;
    const auto lead = static_cast<unsigned char>(bytes[start - 1]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return bytes.size() - (start - 1) >= length ? bytes.size() : start - 1;
}

bool holds(const std::optional<std::string>& stored, const std::string& text)
{
    return stored && (*stored == text || TextUnits::composed(*stored) == TextUnits::composed(text));
}

}  // namespace

QuickNoteStore QuickNoteStore::note(const UserFolders& folders)
{
    return QuickNoteStore(folders.dataFolder() + "/nota.txt");
}

QuickNoteStore QuickNoteStore::teleprompter(const UserFolders& folders)
{
    return QuickNoteStore(folders.dataFolder() + "/roteiro.txt");
}

std::optional<QuickNoteStore::Version> QuickNoteStore::loadVersion() const
{
    FileRead file = readWholeFile(m_path);
    if (!file.exists) return Version{};
    if (!file.readable || !TextUnits::isValidUTF8(file.bytes)) return std::nullopt;
    return Version{std::move(file.bytes), file.stamp};
}

std::optional<QuickNoteStore::Part> QuickNoteStore::loadPart(std::size_t maxBytes) const
{
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? std::optional<Part>(Part{}) : std::nullopt;
    std::optional<Part> part;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        FileRead file;
        if (static_cast<std::uint64_t>(info.st_size) <= maxBytes) file = readOpenFile(fd);
        if (file.readable && file.bytes.size() <= maxBytes) {
            part = Part{std::move(file.bytes), file.stamp, true};
        } else {
            part = Part{std::string(maxBytes, '\0'),
                        FileStamp{true, static_cast<long long>(info.st_ino), static_cast<long long>(info.st_size),
                                  static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec},
                        false};
            std::size_t done = 0;
            while (done < maxBytes) {
                const ssize_t got = ::pread(fd, part->text.data() + done, maxBytes - done, static_cast<off_t>(done));
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += static_cast<std::size_t>(got);
            }
            part->text.resize(wholeCharacters(std::string_view(part->text).substr(0, done)));
        }
        if (!TextUnits::isValidUTF8(part->text)) part.reset();
    }
    ::close(fd);
    return part;
}

std::optional<std::string> QuickNoteStore::load() const
{
    auto version = loadVersion();
    if (!version) return std::nullopt;
    return std::move(version->text);
}

bool QuickNoteStore::save(const std::string& text) const
{
    if (fileStamp(m_path).exists && holds(load(), text)) return true;
    if (createFolder(folderOf(m_path), 0700)) return false;
    return !writeFileAtomically(m_path, text, 0600);
}

QuickNoteStore::Outcome QuickNoteStore::saveIfUnchanged(const std::string& text, const FileStamp& asRead,
                                                        FileStamp* written) const
{
    const auto current = loadVersion();
    if (current && current->stamp == asRead && holds(current->text, text) && asRead.exists) {
        if (written) *written = asRead;
        return Outcome::saved;
    }
    if (createFolder(folderOf(m_path), 0700)) return Outcome::failed;
    const FileError error = writeFileAtomicallyIfUnchanged(m_path, text, 0600, asRead, written);
    if (!error) return Outcome::saved;
    return error.code == fileChangedSinceRead ? Outcome::changedOutside : Outcome::failed;
}

QuickNoteStore::Outcome QuickNoteStore::appendIfUnchanged(std::string_view tail, const FileStamp& asRead) const
{
    const FileError error = appendToFileIfUnchanged(m_path, tail, asRead);
    if (!error) return Outcome::saved;
    return error.code == fileChangedSinceRead ? Outcome::changedOutside : Outcome::failed;
}

QuickNoteStore::Outcome QuickNoteStore::update(const std::function<std::string(const std::string& text)>& change) const
{
    for (int attempt = 0; attempt < maxUpdateAttempts; ++attempt) {
        const auto read = loadVersion();
        if (!read) return Outcome::failed;
        const std::string changed = change(read->text);
        if (read->stamp.exists && changed == read->text) return Outcome::saved;
        const Outcome outcome = read->stamp.exists && changed.starts_with(read->text)
                                    ? appendIfUnchanged(std::string_view(changed).substr(read->text.size()),
                                                        read->stamp)
                                    : saveIfUnchanged(changed, read->stamp, nullptr);
        if (outcome != Outcome::changedOutside) return outcome;
    }
    return Outcome::changedOutside;
}

}  // namespace skerrow
