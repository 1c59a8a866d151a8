#pragma once

#include "Skerrow/Platform/Descriptor.h"
#include "SkerrowKit/Agents/ProcFiles.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace skerrow {

/// The kernel's process folder, read for one user's processes only. Blocking file reads: call it off the main
/// thread. Whatever cannot be read reads as nothing.
class ProcessFolder {
public:
    /// One process, read through its own folder held open: once it has ended, every read comes back empty rather
    /// than reading a newcomer that took its number.
    class Process {
    public:
        /// Takes the open folder `folder`.
        Process(pid_t pid, int folder) : m_pid(pid), m_folder(folder) {}
        pid_t pid() const { return m_pid; }
        /// Up to `limit` bytes of one of its files; a pipe or device there reads as nothing rather than blocking.
        std::optional<std::string> read(const char* name, std::size_t limit) const;
        /// Where one of its links ("exe", "cwd") points.
        std::optional<std::string> link(const char* name) const;
        /// Where each link in one of its folders ("fd") points, in listing order; none once it has ended.
        std::vector<std::string> linksIn(const char* folder) const;
        /// Its "stat" line.
        std::optional<ProcFiles::Stat> stat() const;

    private:
        pid_t m_pid;
        Descriptor m_folder;
    };

    /// `root` is "/proc" but in tests.
    explicit ProcessFolder(const std::string& root = "/proc");

    /// The boot time in seconds since 1970.
    std::optional<std::int64_t> bootTime() const;
    /// Calls `visit` with each process whose folder belongs to `uid`, in listing order. The owner is checked before
    /// anything of a process is read, so nothing of another user's process ever is.
    void forEachOf(uid_t uid, const std::function<void(const Process&)>& visit) const;

private:
    Descriptor m_root;
};

}  // namespace skerrow
