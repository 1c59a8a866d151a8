#pragma once

#include "SkerrowKit/Agents/ClaudeHookSettings.h"
#include "SkerrowKit/Agents/SettingsFileWriter.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Date.h"

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

/// Claude Code's settings file ("<home>/.claude/settings.json") as the sessions service shows and changes it:
/// whether our hook entries and status line are there, adding and removing them behind a time-stamped backup
/// beside the real file (the newest ten remain), restoring the newest backup made before our entries, and the
/// texts the user reads when something fails. The path is worked out anew on every call, so a settings file that
/// is a link is read, backed up beside its target and written in place; a broken link is never replaced.
/// Synchronous; every action ends by refreshing the flags from the file as it is afterwards.
class ClaudeHookInstaller {
public:
    /// `helperPath` is where the hook helper should be; the written commands run it. `settling` waits for a file
    /// that Claude Code is rewriting in place. `writable` tells whether an existing settings file may be written: a
    /// read-only one is reported and left exactly as it is.
    ClaudeHookInstaller(std::string home, std::string helperPath, FileSettling settling,
                        SettingsFileWriter::WritableCheck writable = SettingsFileWriter::writableByUser);

    /// Receives every value the service's last error takes from here: the status-line failures, and each change
    /// of `hooksError` (unless it stays absent).
    std::function<void(const std::optional<std::string>&)> onLastError;

    /// Where the written commands run the helper.
    const std::string& helperPath() const { return m_helperPath; }
    bool hooksInstalled() const { return m_hooksInstalled; }
    bool hooksUpToDate() const { return m_hooksUpToDate; }
    ClaudeHookSettings::StatusLineState statusLine() const { return m_statusLine; }
    /// The helper our hook entries run, as the file names it; nothing when none is ours.
    const std::optional<std::string>& namedHelper() const { return m_namedHelper; }
    const std::optional<std::string>& hooksError() const { return m_hooksError; }

    /// True when the helper path is an executable file.
    bool canInstall() const;
    /// The text the settings window shows before installing.
    std::string hooksPreview() const;
    /// The whole file as installing (with `repointing`, our status line pointed at this helper too) would write
    /// it, when that changes more of it than our entries; nothing for a missing or unreadable file, or one that
    /// only gains our lines.
    std::optional<std::string> rewrittenFile(bool repointing) const;

    /// What the flags are taken from, read without changing the installer: another thread may read it while
    /// the installer lives.
    struct Installed {
        bool hooks = false;
        bool upToDate = false;
        ClaudeHookSettings::StatusLineState statusLine = ClaudeHookSettings::StatusLineState::none;
        std::optional<std::string> namedHelper;
    };
    Installed readInstalled() const;
    void takeInstalled(const Installed& installed);
    void refreshInstalled() { takeInstalled(readInstalled()); }
    void installHooks(Date now);
    void uninstallHooks(Date now);
    /// The newest backup holding none of our entries; nothing when there is none.
    std::optional<std::string> restorableBackup() const;
    /// Puts the backup at `backupPath` back in place of the settings file, keeping the replaced file as a backup.
    void restoreBackup(const std::string& backupPath, Date now);
    void installStatusLine(Date now);
    /// True when the status line was taken out (no rate-limit reports will come any more).
    bool uninstallStatusLine(Date now);

private:
    struct SettingsFile;
    SettingsFile settingsFile() const;
    /// The file's bytes; `asRead` gets the version they are of.
    ClaudeHookSettings::Bytes read(const SettingsFile& file, FileStamp* asRead = nullptr) const;
    void backup(const SettingsFile& file, const ClaudeHookSettings::Bytes& bytes, Date now) const;
    /// False, writing nothing, when the file is no longer the version `asRead`.
    bool save(const SettingsFile& file, const std::string& bytes, const FileStamp& asRead) const;
    /// The edit through the re-read check, behind a backup; throws what fails.
    void applyEdit(Date now, const std::function<std::string(const ClaudeHookSettings::Bytes&)>& edit) const;
    /// One read, then the backup and the edited bytes; false without writing when there is nothing to read.
    bool rewrite(Date now, const std::function<std::string(const ClaudeHookSettings::Bytes&)>& edit) const;
    void setHooksError(std::optional<std::string> text);
    void setLastError(const std::optional<std::string>& text) const;

    std::string m_home;
    std::string m_helperPath;
    FileSettling m_settling;
    SettingsFileWriter::WritableCheck m_writable;
    bool m_hooksInstalled = false;
    bool m_hooksUpToDate = false;
    ClaudeHookSettings::StatusLineState m_statusLine = ClaudeHookSettings::StatusLineState::none;
    std::optional<std::string> m_namedHelper;
    std::optional<std::string> m_hooksError;
};

}  // namespace skerrow
