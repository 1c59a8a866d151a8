#pragma once

#include "SkerrowKit/Features/Usage/UsageRecord.h"
#include "SkerrowKit/Support/Date.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace skerrow {

/// Reads the Claude Code transcripts incrementally: it remembers, for every file, how many bytes it has consumed
/// and the records they gave, so each scan reads only what was appended since. Links are never followed, so a
/// loop of folders ends and nothing outside the folder is read.
class UsageScanner {
public:
    /// Files and records older than this are left out.
    static constexpr TimeInterval horizon = 691'200;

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

    /// Every remembered record within the horizon, in no particular order. Blocking; one scan at a time.
    std::vector<UsageRecord> scan(Date now);

    Counters lastCounters() const;

private:
    struct FileState {
        std::uint64_t offset = 0;
        /// The size the file had when it was last read: an unfinished last line is read again only once the file
        /// has changed.
        std::uint64_t readTo = 0;
        std::vector<UsageRecord> records;
        /// The file read so far: another one under the same path is read from its start.
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        /// The offset lies inside a line dropped for its length, not after a line feed.
        bool insideDroppedLine = false;
    };
    struct Walk;

    const std::string m_root;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, FileState> m_files;
    Counters m_counters;
};

}  // namespace skerrow
