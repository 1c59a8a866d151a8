#include "SkerrowKit/Features/Usage/UsageScanner.h"

#include "SkerrowKit/Features/Usage/UsageLines.h"
#include "SkerrowKit/Support/FolderEntries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <unordered_set>
#include <utility>

namespace skerrow {
namespace {

constexpr std::string_view extension = ".jsonl";

/// The extension is exactly "jsonl": upper case does not match.
bool isTranscriptName(std::string_view name) { return name.size() > extension.size() && name.ends_with(extension); }

/// Whether the byte before `offset` is still the line feed that ended the last line read.
bool followsALine(int fd, std::uint64_t offset)
{
    char last = 0;
    return ::pread(fd, &last, 1, static_cast<off_t>(offset - 1)) == 1 && last == '\n';
}

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

/// Runs `work(i, buffer)` for every i below `count` on up to `threads` threads, the calling one among them, each
/// with a chunk buffer of its own; returns once all are done.
template <typename Work>
void inParallel(std::size_t count, unsigned threads, const Work& work)
{
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        std::string buffer(UsageLines::chunkSize, '\0');
        for (std::size_t i = next++; i < count; i = next++) work(i, buffer);
    };
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < std::min<std::size_t>(count, threads); ++k) helpers.emplace_back(drain);
    drain();
    for (auto& helper : helpers) helper.join();
}

}  // namespace

/// One file opened in the walk, to be read on a reading thread: what it gave stays here until it is joined.
struct UsageScanner::Reading {
    Descriptor file;
    FileState* state;
    std::vector<UsageRecord> records;
    std::uint64_t bytesRead = 0;

    /// Reads from the state's offset to the end; touches nothing but this reading and its file's state.
    void read(std::string& buffer)
    {
        UsageLineReader reader;
        // The offset counts only finished bytes; the reader holds the unfinished line, so reading goes on from
        // what it was fed.
        std::uint64_t position = state->offset;
        for (;;) {
            const ssize_t got = ::pread(file.fd, buffer.data(), buffer.size(), static_cast<off_t>(position));
            if (got <= 0) break;
            position += static_cast<std::uint64_t>(got);
            state->readTo = position;
            bytesRead += static_cast<std::uint64_t>(got);
            const auto read = reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            records.insert(records.end(), read.records.begin(), read.records.end());
            state->offset += read.consumed;
        }
        state->insideDroppedLine = reader.isSkipping();
    }
};

/// One scan's walk of the folder tree: descriptors relative to their parent, never through a link.
struct UsageScanner::Walk {
    UsageScanner& scanner;
    Date cutOff;
    /// The owners of the files seen in this walk.
    std::unordered_set<std::uint32_t> live;
    bool filesDropped = false;
    /// The files opened and not yet read, in the order of the walk.
    std::vector<Reading> pending;

    void folder(int fd, const std::string& path)
    {
        DIR* listing = ::fdopendir(fd);
        if (!listing) {
            ::close(fd);
            return;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> closer(listing, ::closedir);
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (entry->d_type == DT_LNK) continue;
            struct stat status {};
            if (::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            const std::string child = path + "/" + std::string(name);
            if (S_ISDIR(status.st_mode)) {
                const int childFd = ::openat(::dirfd(listing), entry->d_name,
                                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (childFd >= 0) folder(childFd, child);
            } else if (S_ISREG(status.st_mode) && isTranscriptName(name) && FolderEntries::modified(status) > cutOff) {
                file(::dirfd(listing), entry->d_name, child, status);
            }
        }
    }

    void file(int folderFd, const char* name, const std::string& path, const struct stat& status)
    {
        ++scanner.m_counters.filesSeen;
        const auto [entry, added] = scanner.m_files.try_emplace(path);
        FileState& state = entry->second;
        if (added) state.owner = scanner.m_nextOwner++;
        const auto size = static_cast<std::uint64_t>(status.st_size);
        const bool replaced = state.offset != 0 && (state.device != static_cast<std::uint64_t>(status.st_dev) ||
                                                    state.inode != static_cast<std::uint64_t>(status.st_ino));
        if (replaced || size < state.offset) readAfresh(state);
        state.device = static_cast<std::uint64_t>(status.st_dev);
        state.inode = static_cast<std::uint64_t>(status.st_ino);
        if (state.offset < size && size != state.readTo) open(folderFd, name, state);
        live.insert(state.owner);
    }

    /// What the file gave so far no longer stands: its records go at the prune.
    void readAfresh(FileState& state)
    {
        state = {.owner = scanner.m_nextOwner++, .device = state.device, .inode = state.inode};
        filesDropped = true;
    }

    void open(int folderFd, const char* name, FileState& state)
    {
        // Not blocking: a file swapped for a pipe since the listing must not hang the scan.
        Descriptor file{::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
        if (file.fd < 0) return;
        struct stat status {};
        if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) return;
        ++scanner.m_counters.filesOpened;
        if (state.offset > 0 && !state.insideDroppedLine && !followsALine(file.fd, state.offset)) {
            // Rewritten in place since the last scan: what was read no longer stands.
            readAfresh(state);
        }
        pending.reserve(batch);
        pending.push_back({std::move(file), &state, {}, 0});
        if (pending.size() == batch) readPending();
    }

    /// Reads the pending files at once and joins their records in the order they were opened.
    void readPending()
    {
        if (pending.empty()) return;
        inParallel(pending.size(), readers, [this](std::size_t i, std::string& buffer) { pending[i].read(buffer); });
        for (const Reading& reading : pending) {
            scanner.m_records.insert(scanner.m_records.end(), reading.records.begin(), reading.records.end());
            scanner.m_owners.insert(scanner.m_owners.end(), reading.records.size(), reading.state->owner);
            scanner.m_counters.bytesRead += reading.bytesRead;
        }
        pending.clear();
    }
};

const std::vector<UsageRecord>& UsageScanner::scan(Date now)
{
    std::lock_guard hold(m_lock);
    m_counters = {};
    Walk walk{*this, now - horizon, {}, false, {}};
    // The root itself may be a link (a home kept elsewhere); nothing below it is followed.
    const int rootFd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd >= 0) walk.folder(rootFd, m_root);
    walk.readPending();
    walk.filesDropped |= std::erase_if(m_files,
                                       [&](const auto& entry) { return !walk.live.contains(entry.second.owner); }) > 0;
    prune(walk.cutOff, walk.filesDropped ? &walk.live : nullptr);
    return m_records;
}

void UsageScanner::prune(Date cutOff, const std::unordered_set<std::uint32_t>* liveOwners)
{
    const auto stays = [&](std::size_t i) {
        return m_records[i].timestamp >= cutOff && (!liveOwners || liveOwners->contains(m_owners[i]));
    };
    // Most scans leave everything: the list is only read until the first record to go.
    std::size_t kept = 0;
    while (kept < m_records.size() && stays(kept)) ++kept;
    for (std::size_t i = kept; i < m_records.size(); ++i) {
        if (!stays(i)) continue;
        m_records[kept] = m_records[i];
        m_owners[kept] = m_owners[i];
        ++kept;
    }
    m_records.resize(kept);
    m_owners.resize(kept);
}

UsageScanner::Counters UsageScanner::lastCounters() const
{
    std::lock_guard hold(m_lock);
    return m_counters;
}

}  // namespace skerrow
