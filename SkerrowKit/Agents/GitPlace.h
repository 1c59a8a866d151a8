#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// Where in its repository a session's folder is: the checked-out branch and, for a linked worktree, its name.
/// Read from the repository's own files (".git", "HEAD", a "gitdir:" pointer); git is never run, so it is cheap
/// and safe on any folder. Every name read is cleaned and kept to `nameLimit` scalars.
struct GitPlace {
    /// Unicode scalars kept of a branch or worktree name.
    static constexpr std::size_t nameLimit = 80;
    /// Folders tried on the way up: the starting one and up to 31 ancestors.
    static constexpr int searchDepth = 32;
    /// A ".git" file or HEAD larger than this is not a repository's: it counts as unreadable.
    static constexpr std::size_t maxFileSize = 64 * 1024;

    /// The file system as the reader sees it; `system()` is the real one, tests hand in others.
    class Files {
    public:
        enum class Kind { none, file, directory };
        virtual ~Files() = default;
        /// What is at the path, links followed.
        virtual Kind kind(const std::string& path) const = 0;
        /// The bytes of a regular file of at most `maxFileSize` bytes; nothing for anything else.
        virtual std::optional<std::string> read(const std::string& path) const = 0;

        /// Never blocks: a pipe or device at the path reads as nothing.
        static const Files& system();
    };

    /// The current branch's short name, or the first 7 digits of the commit of a detached HEAD.
    std::optional<std::string> branch;
    /// Absent for the main working copy.
    std::optional<std::string> worktree;

    bool operator==(const GitPlace&) const = default;

    /// The place of the repository holding `cwd`, the innermost one when repositories nest. Nothing when the path
    /// is not absolute, no ".git" entry is found within `searchDepth` folders, the ".git" file cannot be read, or
    /// neither a branch nor a worktree name results.
    static std::optional<GitPlace> read(std::string_view cwd, const Files& files = Files::system());
    /// The branch a HEAD file names; nothing for ".invalid", an empty name or a short or non-hexadecimal commit.
    static std::optional<std::string> branchFromHead(std::string_view head);
    /// The path a ".git" file points to with its "gitdir:" line.
    static std::optional<std::string> gitdir(std::string_view file);
    /// The worktree's name when `gitdir` is a linked worktree's repository folder (".../worktrees/<name>"); a
    /// leading "~" is this user's home.
    static std::optional<std::string> worktreeName(std::string_view gitdir);
    /// "⎇ main", "⎇ main · worktree fix-login" or "worktree fix-login"; nothing for an empty place.
    std::optional<std::string> label() const;
    /// The text without control, format, separator-of-line-or-paragraph, private-use, surrogate and unassigned
    /// scalars. Does not cut: callers keep what they need.
    static std::string clean(std::string_view text);
};

}  // namespace skerrow
