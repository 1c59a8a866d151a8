#pragma once

#include "SkerrowKit/Features/Usage/UsageRecord.h"
#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace skerrow {

/// Reads the Claude Code transcripts incrementally: it remembers, for every file, how many bytes it has consumed,
/// and the records they gave in one list, so each scan reads only what was appended since and a scan of unchanged
/// files copies nothing. Links are never followed, so a loop of folders ends and nothing outside the folder is read.
/// The files a scan reads are read on a few threads at once and their records joined in the order of the walk, so
/// the list is the same whichever thread read what.
class UsageScanner {
public:
    /// Files and records older than this are left out.
    static constexpr TimeInterval horizon = 691'200;
    /// The threads reading at once, the scanning one included: each holds a chunk and an unfinished line.
    static constexpr unsigned readers = 4;
    /// The files opened before they are read: they are read and joined a batch at a time, which bounds the
    /// descriptors open and the records held outside the list.
    static constexpr std::size_t batch = 64;

    /// What the last scan did, for the benchmark and the tests.
    struct Counters {
        std::uint64_t filesSeen = 0;
        std::uint64_t filesOpened = 0;
        std::uint64_t bytesRead = 0;
        bool operator==(const Counters&) const = default;
    };

    /// `root` is "<home>/.claude/projects" in the app.
    explicit UsageScanner(std::string root) : m_root(std::move(root)) {}

    static std::string projectsFolder(const std::string& home) { return home + "/.claude/projects"; }

    /// Every remembered record within the horizon, in no particular order. Blocking; one scan at a time. The
    /// list is the scanner's own and stands until the next scan.
    const std::vector<UsageRecord>& scan(Date now);

    Counters lastCounters() const;

private:
    struct FileState {
        /// Marks the file's records in the list; a file read afresh takes a new one.
        std::uint32_t owner = 0;
        std::uint64_t offset = 0;
        /// The size the file had when it was last read: an unfinished last line is read again only once the file
        /// has changed.
        std::uint64_t readTo = 0;
        /// The file read so far: another one under the same path is read from its start.
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        /// The offset lies inside a line dropped for its length, not after a line feed.
        bool insideDroppedLine = false;
    };
    struct Walk;
    struct Reading;

    /// Leaves out the records older than `cutOff` and, given the owners still read, those of any other owner.
    void prune(Date cutOff, const std::unordered_set<std::uint32_t>* liveOwners);

    const std::string m_root;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, FileState> m_files;
    /// Every file's records, and beside each the owner of the file it came from.
    std::vector<UsageRecord> m_records;
    std::vector<std::uint32_t> m_owners;
    std::uint32_t m_nextOwner = 0;
    Counters m_counters;
};

}  // namespace skerrow
