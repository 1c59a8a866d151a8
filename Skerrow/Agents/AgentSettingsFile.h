#pragma once

#include "Skerrow/Agents/AgentHookService.h"
#include "Skerrow/Platform/LeasedSwap.h"
#include "SkerrowKit/Agents/SettingsFileWriter.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// A settings file of an agent that holds the user's own settings beside our hook (Codex's, Cursor's, Gemini's),
/// as the services read and write it: its link resolved afresh on every call, so the file behind a link is
/// read, backed up beside itself and replaced, and a broken link is never replaced.
class AgentSettingsFile {
public:
    enum class Outcome { missing, unreadable, contents };
    struct Read {
        Outcome outcome = Outcome::missing;
        std::string bytes;
        /// The version read, which `write` replaces only while it is still there.
        FileStamp stamp;
    };

    /// `path` relative to the home, e.g. ".cursor/hooks.json", or absolute; backups are named after its file name.
    AgentSettingsFile(const AgentHookContext& context, std::string_view path);

    /// A broken or looping link, a folder or anything else that cannot be read whole is `unreadable`.
    Read read() const;
    /// The folder of the file behind the link.
    std::string folder() const;
    /// The path of the newest of the backups beside the file; nothing when there is none.
    std::optional<std::string> newestBackup() const;
    /// Our edit made again on other bytes of the file (it may throw, or give none where it cannot be made).
    using Redo = std::function<std::optional<std::string>(std::string_view bytes)>;

    /// Replaces the file as `current` read it with `bytes`, keeping its mode, behind a backup of the read bytes
    /// when `backUp` and there were any. Bytes equal to the read ones are not written again: a repeated edit
    /// leaves the file and its backups as they are. Throws when the file may not be replaced, when the backup
    /// cannot be made and when the write fails; nothing changes then. Another writer's change since the read
    /// is never overwritten: it throws `SettingsFileWriter::Failure` of kind `changedSinceRead` instead. The file
    /// is swapped under a lease where one can be taken (`LeasedSwap`): when the agent opened ours while another
    /// version came in just before it, `redo` makes the edit again on that version in place.
    void write(const Read& current, std::string_view bytes, bool backUp, const Redo& redo = {}) const;

    /// Where a test plays the agent inside a write.
    LeasedSwap::Steps steps;

private:
    /// Rounds of the leased swap while someone has the file open, 2 ms apart.
    static constexpr int busyRounds = 40;

    void replace(const SettingsFileWriter& writer, std::string_view bytes, std::optional<mode_t> mode,
                 const FileStamp& asRead, const Redo& redo) const;
    static SettingsFileWriter::Failure changed(const std::string& path);
    /// Empty for a link that leads nowhere.
    std::string resolved() const;

    const AgentHookContext& m_context;
    std::string m_path;
    std::string m_backupPrefix;
};

}  // namespace skerrow
