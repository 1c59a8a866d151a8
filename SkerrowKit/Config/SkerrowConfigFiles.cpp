// The configuration file's lock, writes, backups and undo.
#include "SkerrowKit/Config/SkerrowConfig.h"

#include "SkerrowKit/Agents/BackupRetention.h"
#include "SkerrowKit/Agents/ConfigFileMode.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/FolderEntries.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/UUID.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

// Shared by the writing and the listing of backups: with another text here, backups already on
// disk would no longer be found by undo or pruned.
constexpr std::string_view backupInfix = ".skerrow-backup-";
// Bounds the walk in `resolved`, which would otherwise never end on links that point at each
// other.
constexpr int maxLinkHops = 40;

// The configuration file after its links are followed, split so that the lock, temporary files and
// backups can be named beside it.
struct Place {
    std::string folder;
    std::string name;
    std::string path() const { return folder + "/" + name; }
};

Place placeOf(const std::string& url)
{
    const std::string path = SkerrowConfig::resolved(url);
    const auto slash = path.rfind('/');
    // A bare "config.json" lies in ".", and "/config.json" in "/", where cutting at the slash
    // would leave an empty folder name.
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

/// Why a file operation failed, in the user's words.
std::string reason(int code)
{
    switch (code) {
    case ENOSPC: return L("não há espaço no disco");
    case EDQUOT: return L("a cota de disco acabou");
    case EACCES:
    case EPERM: return L("sem permissão");
    case EROFS: return L("o disco só permite leitura");
    case EFBIG: return L("o arquivo passou do tamanho permitido");
    default: return std::strerror(code);
    }
}

// The format needs two places, for the subject and then the reason. Callers that clean up first
// save `errno` beforehand, because the cleanup may change it.
[[noreturn]] void fail(std::string_view format, const std::string& subject, int code)
{
    throw ConfigFileFailure(L(format, subject, reason(code)), code);
}

/// Every missing folder of the path, owner-only; an existing folder keeps its mode.
void createFolders(const std::string& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) {
        if (!S_ISDIR(info.st_mode)) fail("Não consegui criar a pasta %@: %@.", folder, ENOTDIR);
        return;
    }
    // Parents first, since `mkdir` makes one level only. The recursion stops at an existing
    // folder, at the root or when no slash is left.
    const auto slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0) createFolders(folder.substr(0, slash));
    // EEXIST is let through because another process may create the folder between the `stat` above
    // and this call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        fail("Não consegui criar a pasta %@: %@.", folder, errno);
    }
}

std::optional<mode_t> permissionsOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return info.st_mode & 07777;
}

/// "2025-03-01T09:05:07.250Z": UTC to the millisecond, so that names sort in time order.
std::string stamp(Date now)
{
    const auto milliseconds = static_cast<long long>(std::llround(now.secondsSince1970 * 1000.0));
    // Division rounds towards zero, so times before 1970 need one second less: -250 ms gives
    // second 0 - 1 = -1 and the fraction -250 + 1000 = 750.
    const long long seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
    const long long fraction = milliseconds - seconds * 1000;
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, fraction);
    return text;
}

// `removeLeftovers` looks for the same prefix, so the two must change together. The leading dot
// also keeps these files out of `backups`, whose names begin with the file's own name.
std::string temporaryName(const Place& place) { return "." + place.name + ".tmp-" + newUUID(); }

constexpr std::string_view backupFailed = "Não consegui fazer o backup de %@: %@.";
constexpr std::string_view writeFailed = "Não consegui gravar %@: %@.";

/// A new hidden file beside the configuration file holding `bytes` with exactly `mode`, flushed to disk.
std::string writeTemporary(const Place& place, std::string_view bytes, mode_t mode, std::string_view failure)
{
    // In the same folder because neither `link` nor `rename` works across file systems. The caller
    // has to rename or remove the file.
    const std::string path = place.folder + "/" + temporaryName(place);
    if (const FileError error = createFileExclusively(path, bytes, mode)) fail(failure, place.name, error.code);
    return path;
}

// Flushes the folder entry, so that the rename itself survives a power loss. Failures are ignored,
// as the new content is already in place.
void syncFolder(const std::string& folder)
{
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

/// Temporary files of a writer that died before it finished: under the lock no other writer has one open.
void removeLeftovers(const Place& place)
{
    for (const auto& name : FolderEntries::namesStartingWith(place.folder, "." + place.name + ".tmp-")) {
        ::unlink((place.folder + "/" + name).c_str());
    }
}

/// Copies the current file to the first free backup name. The copy is complete before the name exists, so a
/// crash never leaves half a backup that an undo would put back.
void backUp(const Place& place, const FileRead& current, mode_t mode, Date now)
{
    const std::string copy = writeTemporary(place, current.bytes, mode, backupFailed);
    const std::string base = place.folder + "/" + place.name + std::string(backupInfix) + stamp(now);
    // Backups within the same millisecond get no suffix, then -001, -002 and so on. The longer
    // name sorts after the shorter one, which keeps the time order.
    for (int counter = 0;; ++counter) {
        char suffix[24] = "";
        if (counter > 0) std::snprintf(suffix, sizeof suffix, "-%03d", counter);
        // `link` fails when the name exists, whereas `rename` would overwrite an earlier backup.
        // Once it succeeds, the temporary name can go and the content stays under the new one.
        if (::link(copy.c_str(), (base + suffix).c_str()) == 0) break;
        if (errno != EEXIST) {
            const int error = errno;
            ::unlink(copy.c_str());
            fail(backupFailed, place.name, error);
        }
    }
    ::unlink(copy.c_str());
}

/// Swaps `bytes` in place of the file in one step: a reader sees the old or the new content, never a mix.
void replace(const Place& place, std::string_view bytes, mode_t mode)
{
    const std::string temporary = writeTemporary(place, bytes, mode, writeFailed);
    if (::rename(temporary.c_str(), place.path().c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        fail(writeFailed, place.name, error);
    }
    syncFolder(place.folder);
}

void prune(const Place& place)
{
    for (const auto& name : BackupRetention::stale(SkerrowConfig::backups(place.path()), BackupRetention::keep)) {
        ::unlink((place.folder + "/" + name).c_str());
    }
}

}  // namespace

std::string SkerrowConfig::defaultURL(const UserFolders& home)
{
    return home.dataFolder() + "/" + std::string(fileName);
}

std::string SkerrowConfig::resolved(const std::string& url)
{
    std::string path = url;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        // One byte more than the reported length: a target that fills the buffer may have been cut
        // off, as when the link changed between the two calls, and is not followed.
        std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
        target.resize(static_cast<std::size_t>(length));
        if (target.starts_with('/')) {
            path = target;
        } else {
            const auto slash = path.rfind('/');
            // A relative target counts from the link's folder: /a/config.json pointing to
            // ../b/c.json becomes /a/../b/c.json.
            path = slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
        }
    }
    return path;  // a loop: opening it fails and says so
}

// The effective user, who also owns the files this process creates, so a lock file it made itself
// passes the owner test in `Lock`.
uid_t SkerrowConfig::currentUser() { return ::geteuid(); }

SkerrowConfig::Lock::Lock(const std::string& url, uid_t owner)
{
    const Place place = placeOf(url);
    createFolders(place.folder);
    const std::string path = place.path() + ".lock";
    // The lock belongs to the open file, which a started program would inherit and could keep
    // locked; O_CLOEXEC prevents that. The checks below use the descriptor, so they apply to the
    // file that was really opened.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat info {};
    // Someone else's lock file, or a link to one, could be held forever or point our writes elsewhere.
    if (m_fd >= 0 && (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != owner)) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd < 0) throw ConfigError(L("Não consegui criar a trava de %@.", place.name));
    int locked;
    do {
        locked = ::flock(m_fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // The destructor does not run when the constructor throws, so the descriptor is closed here.
    if (locked != 0) {
        ::close(m_fd);
        throw ConfigError(L("Não consegui travar %@.", place.name));
    }
}

SkerrowConfig::Lock::~Lock()
{
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

void SkerrowConfig::writeUnlocked(const SkerrowConfig& config, const std::string& url, Date now)
{
    const Place place = placeOf(url);
    createFolders(place.folder);
    // Must precede the writes below, because it would also delete this writer's own temporary
    // files.
    removeLeftovers(place);
    const std::optional<mode_t> existing = permissionsOf(place.path());
    const mode_t mode = ConfigFileMode::mode(existing);
    const FileRead current = readWholeFile(place.path());
    if (current.exists) {
        // Stops before anything is replaced: content that cannot be read cannot be backed up
        // either.
        if (!current.readable) throw ConfigError(L("Não consegui ler %@.", place.name));
        backUp(place, current, mode, now);
    }
    replace(place, config.encoded(), mode);
    // Comes last, so a write that failed earlier has not cost an old backup.
    prune(place);
}

// Must not be called while holding the lock: a second `Lock` opens the file anew and would wait
// for the first for ever. Such callers use `writeUnlocked`.
void SkerrowConfig::write(const SkerrowConfig& config, const std::string& url, Date now)
{
    withLock(url, [&] { writeUnlocked(config, url, now); });
}

SkerrowConfig SkerrowConfig::write(std::string_view bytes, const std::string& url, Date now)
{
    SkerrowConfig config = parse(bytes);
    write(config, url, now);
    return config;
}

// The content being replaced is not backed up, so an undo cannot itself be undone. The file keeps
// its present permissions, not those of the backup.
void SkerrowConfig::undoUnlocked(const std::string& url)
{
    const Place place = placeOf(url);
    const std::vector<std::string> names = backups(url);
    if (names.empty()) throw ConfigError(L("Não há mudança anterior para desfazer."));
    const std::string newest = place.folder + "/" + names.back();
    const FileRead backup = readWholeFile(newest);
    if (!backup.readable) throw ConfigError(L("Não consegui ler %@.", names.back()));
    removeLeftovers(place);
    replace(place, backup.bytes, ConfigFileMode::mode(permissionsOf(place.path())));
    // Removed only after the swap, so a crash in between loses nothing and the next undo restores
    // the same content again. If the removal fails, this throws although the file is already
    // restored.
    if (::unlink(newest.c_str()) != 0) fail("Não consegui apagar o backup %@: %@.", names.back(), errno);
}

void SkerrowConfig::undo(const std::string& url)
{
    withLock(url, [&] { undoUnlocked(url); });
}

bool SkerrowConfig::hasBackup(const std::string& url) { return !backups(url).empty(); }

std::vector<std::string> SkerrowConfig::backups(const std::string& url)
{
    const Place place = placeOf(url);
    std::vector<std::string> names = FolderEntries::namesStartingWith(place.folder,
                                                                      place.name + std::string(backupInfix));
    // The stamp in the names makes text order time order; `undoUnlocked` relies on it when it
    // takes the last name as the newest.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace skerrow
