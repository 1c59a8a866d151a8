/*
 * Carries the in-memory edits of ClaudeHookSettings to disk and turns what they throw into the
 * texts the user reads. Installing goes through applyEdit, which reads twice and retries. Removing
 * goes through rewrite and restoring takes its own steps; these two read once and give up when the
 * file changes. All three back up before they save, and they hand save the stamp of the version
 * they read. The install, uninstall and restore actions catch whatever is thrown and then refresh
 * the flags, so the flags follow the file even after a failure.
 */
#include "SkerrowKit/Agents/ClaudeHookInstaller.h"

#include "SkerrowKit/Agents/SettingsFileWriter.h"
#include "SkerrowKit/Agents/SettingsRewrite.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/ExecutableFile.h"
#include "SkerrowKit/Support/Localization.h"

#include <exception>
#include <stdexcept>

namespace skerrow {
namespace {

using ClaudeHookSettings::Bytes;
using ClaudeHookSettings::Failure;

// One shared prefix leaves the time stamp to decide the text order of backup names, which pruning
// and the search for a restorable backup depend on.
constexpr std::string_view backupPrefix = "settings.json.skerrow-backup-";

/// The text for a failed install: the failures that the edit names have their own, the rest read `otherwise`.
std::string installFailureText(const std::exception_ptr& error, std::string_view otherwise)
{
    // Rethrowing gives the stored exception its type back, so the catch clauses can sort it. The
    // pointer must not be null, which is why callers take std::current_exception() inside their
    // own catch block.
    try {
        std::rethrow_exception(error);
    } catch (Failure failure) {
        switch (failure) {
        case Failure::changedDuringEdit:
            return L("O settings.json mudou enquanto era editado. Nada foi alterado; tente de novo.");
        case Failure::unreadable:
            return L("O settings.json do Claude Code existe mas não pôde ser lido. Nada foi alterado.");
        case Failure::statusLineTaken:
            return L("Você já tem uma status line no Claude Code; o Brimlet não troca a dos outros.");
        // A top level such as [] has no text of its own: it leaves the switch and reads the
        // fallback, like a parse error or a failed write caught below.
        case Failure::notAnObject: break;
        }
    } catch (...) {
    }
    return L(otherwise);
}

}  // namespace

/// The settings file with its link resolved; `broken` when it is a link that leads nowhere.
struct ClaudeHookInstaller::SettingsFile {
    std::string path;
    bool broken = false;
    SettingsFileWriter writer;
};

ClaudeHookInstaller::ClaudeHookInstaller(std::string home, std::string helperPath, FileSettling settling,
                                         SettingsFileWriter::WritableCheck writable)
    : m_home(std::move(home)),
      m_helperPath(std::move(helperPath)),
      m_settling(std::move(settling)),
      m_writable(std::move(writable))
{
}

ClaudeHookInstaller::SettingsFile ClaudeHookInstaller::settingsFile() const
{
    const std::string path = m_home + "/.claude/settings.json";
    const std::string target = resolvedLinkTarget(path);
    // With an empty target the path stays that of the link, and the broken flag makes read throw
    // before anything can be written there.
    const std::string resolved = target.empty() ? path : target;
    return SettingsFile{resolved, target.empty(), SettingsFileWriter(resolved, std::string(backupPrefix), m_writable)};
}

bool ClaudeHookInstaller::canInstall() const { return isExecutableFile(m_helperPath); }

std::string ClaudeHookInstaller::hooksPreview() const
{
    // This previews an install into an absent file, so it shows our entries alone, whatever the
    // settings file holds.
    return ClaudeHookSettings::preview(ClaudeHookSettings::command(m_helperPath));
}

std::optional<std::string> ClaudeHookInstaller::rewrittenFile(bool repointing) const
{
    try {
        const Bytes bytes = read(settingsFile());
        if (!bytes) return std::nullopt;
        std::string written = ClaudeHookSettings::install(bytes, ClaudeHookSettings::command(m_helperPath));
        // The state may come from the bytes as read, because installing hooks leaves the status
        // line as it was. Without this test another tool's line would make installStatusLine
        // throw, and a file without one would gain ours.
        if (repointing && ClaudeHookSettings::statusLineState(bytes) == ClaudeHookSettings::StatusLineState::ours) {
            written = ClaudeHookSettings::installStatusLine(written,
                                                            ClaudeHookSettings::statusLineCommand(m_helperPath));
        }
        if (SettingsRewrite::keepsTheRest(*bytes, written)) return std::nullopt;
        return written;
    } catch (...) {
        return std::nullopt;  // installing would fail, and says why
    }
}

Bytes ClaudeHookInstaller::read(const SettingsFile& file, FileStamp* asRead) const
{
    // A broken link is something that exists and cannot be read: writing there would replace the link.
    // Claude Code may be halfway through rewriting the file in place.
    const FileRead content = file.broken ? FileRead{true, false, {}, {}} : readSettledFile(file.path, m_settling);
    // Stamp and bytes come from the same read, which lets save tell later whether the file is
    // still the version that was edited.
    if (asRead) *asRead = content.stamp;
    return ClaudeHookSettings::load(content.exists, [&] {
        // An existing but unreadable file must not pass for an absent one, or an install would
        // start from an empty object and replace the user's settings.
        if (!content.readable) throw Failure::unreadable;
        return content.bytes;
    });
}

void ClaudeHookInstaller::backup(const SettingsFile& file, const Bytes& bytes, Date now) const
{
    if (!bytes) {
        // For "/h/.claude/settings.json" the folder is "/h/.claude"; mode 0700 opens it to its
        // owner only.
        const std::string folder = file.path.substr(0, file.path.rfind('/'));
        // A new settings file has no backup; its folder must exist before it can be written.
        if (const FileError error = createFolder(folder, 0700)) throw std::runtime_error(error.message);
        return;
    }
    // A file the user keeps read-only is not ours to replace: nothing is written, not even a backup.
    file.writer.requireWritable();
    // The copy is made from the bytes in hand and not from the file, so it holds exactly the
    // version the edit started from. Pruning follows, so that the new copy is counted too.
    file.writer.backUp(*bytes, file.writer.permissions(), now);
    file.writer.pruneBackups();
}

bool ClaudeHookInstaller::save(const SettingsFile& file, const std::string& bytes, const FileStamp& asRead) const
{
    try {
        file.writer.replace(bytes, file.writer.permissions(), asRead);
        return true;
    } catch (const SettingsFileWriter::Failure& failure) {
        // Only a changed file becomes an answer, because a caller can start again from the new
        // content. Any other failure goes on up as an exception.
        if (failure.kind == SettingsFileWriter::Failure::Kind::changedSinceRead) return false;
        throw;
    }
}

void ClaudeHookInstaller::setLastError(const std::optional<std::string>& text) const
{
    if (onLastError) onLastError(text);
}

void ClaudeHookInstaller::setHooksError(std::optional<std::string> text)
{
    // Worked out before the move, from the old and the new value. Absent to absent is not passed
    // on, so a successful hook action with no earlier hooks error leaves a status-line error
    // standing; a text replaced by nothing is passed on and clears it.
    const bool mirrored = m_hooksError || text;
    m_hooksError = std::move(text);
    if (mirrored) setLastError(m_hooksError);
}

ClaudeHookInstaller::Installed ClaudeHookInstaller::readInstalled() const
{
    Bytes bytes;
    // A failed read leaves the bytes absent, which gives false, false, none and no helper instead
    // of an exception.
    try {
        bytes = read(settingsFile());
    } catch (...) {
    }
    return {ClaudeHookSettings::isInstalled(bytes),
            ClaudeHookSettings::isUpToDate(bytes, ClaudeHookSettings::command(m_helperPath)),
            ClaudeHookSettings::statusLineState(bytes), ClaudeHookSettings::namedHelper(bytes)};
}

void ClaudeHookInstaller::takeInstalled(const Installed& installed)
{
    // The flags are set only here, so a caller can run readInstalled on another thread and hand
    // the result over afterwards.
    m_hooksInstalled = installed.hooks;
    m_hooksUpToDate = installed.upToDate;
    m_statusLine = installed.statusLine;
    m_namedHelper = installed.namedHelper;
}

void ClaudeHookInstaller::applyEdit(Date now, const std::function<std::string(const Bytes&)>& edit) const
{
    const SettingsFile file = settingsFile();
    // The agent itself rewrites its settings: the version last read is the one that must still be there at the
    // rename, or the edit starts again from what the file holds now.
    FileStamp lastRead;
    // Both reads of an attempt store their stamp in lastRead, so save gets that of the second one,
    // whose bytes were just found equal to those the edit used.
    ClaudeHookSettings::applyEdit([&] { return read(file, &lastRead); }, edit,
                                  [&](const Bytes& bytes) { backup(file, bytes, now); },
                                  [&](const std::string& bytes) { return save(file, bytes, lastRead); });
}

bool ClaudeHookInstaller::rewrite(Date now, const std::function<std::string(const Bytes&)>& edit) const
{
    const SettingsFile file = settingsFile();
    Bytes bytes;
    FileStamp asRead;
    try {
        bytes = read(file, &asRead);
    } catch (...) {
    }
    // A missing and an unreadable file end alike here: no backup, no write and no exception.
    if (!bytes) return false;
    // Editing comes before the backup, so text that cannot be parsed throws without leaving a
    // needless copy.
    const std::string edited = edit(bytes);
    backup(file, bytes, now);
    // There is no second attempt: a file changed since the read ends the action, and the backup
    // just made stays.
    if (!save(file, edited, asRead)) throw Failure::changedDuringEdit;
    return true;
}

void ClaudeHookInstaller::installHooks(Date now)
{
    const std::string command = ClaudeHookSettings::command(m_helperPath);
    try {
        // Since install also takes out our older entries, this same path updates an installation
        // that points at another helper.
        applyEdit(now, [&](const Bytes& bytes) { return ClaudeHookSettings::install(bytes, command); });
        setHooksError(std::nullopt);
    } catch (...) {
        setHooksError(installFailureText(std::current_exception(),
                                         "Não deu para ligar: o settings.json do Claude Code não é um JSON válido ou "
                                         "não pôde ser gravado. Nada foi alterado."));
    }
    refreshInstalled();
}

void ClaudeHookInstaller::uninstallHooks(Date now)
{
    try {
        // False means that nothing was written, so an earlier error text stays.
        if (rewrite(now, ClaudeHookSettings::uninstall)) setHooksError(std::nullopt);
    } catch (...) {
        setHooksError(L("Não deu para desligar: o settings.json não pôde ser lido ou gravado."));
    }
    refreshInstalled();
}

std::optional<std::string> ClaudeHookInstaller::restorableBackup() const
{
    // Every path lies in the one settings folder, so paths sort as their names do.
    std::vector<ClaudeHookSettings::Backup> backups;
    for (const std::string& path : settingsFile().writer.backupURLs()) {
        FileRead content = readWholeFile(path);
        // A backup that cannot be read is passed over, and the search goes on among the others.
        if (content.readable) backups.push_back({path, std::move(content.bytes)});
    }
    return ClaudeHookSettings::restorableBackup(std::move(backups));
}

void ClaudeHookInstaller::restoreBackup(const std::string& backupPath, Date now)
{
    const SettingsFile file = settingsFile();
    try {
        // Read into memory before backup runs, because that also prunes: with ten kept, restoring
        // the oldest of ten adds an eleventh, and the pruning can then delete the very file being
        // restored.
        const FileRead old = readWholeFile(backupPath);
        if (!old.readable) throw Failure::unreadable;
        FileStamp asRead;
        const Bytes current = read(file, &asRead);
        backup(file, current, now);
        if (!save(file, old.bytes, asRead)) throw Failure::changedDuringEdit;
        setHooksError(std::nullopt);
    } catch (...) {
        setHooksError(L("Não deu para restaurar o backup. O settings.json não foi alterado."));
    }
    refreshInstalled();
}

void ClaudeHookInstaller::installStatusLine(Date now)
{
    const std::string command = ClaudeHookSettings::statusLineCommand(m_helperPath);
    try {
        applyEdit(now, [&](const Bytes& bytes) { return ClaudeHookSettings::installStatusLine(bytes, command); });
        // Goes straight to the callback and leaves m_hooksError alone, so the hooks' own text
        // outlasts a status-line action.
        setLastError(std::nullopt);
    } catch (...) {
        setLastError(installFailureText(std::current_exception(),
                                        "Não deu para ligar a status line: o settings.json não pôde ser lido ou "
                                        "gravado. Nada foi alterado."));
    }
    refreshInstalled();
}

bool ClaudeHookInstaller::uninstallStatusLine(Date now)
{
    bool removed = false;
    try {
        removed = rewrite(now, ClaudeHookSettings::uninstallStatusLine);
        if (removed) setLastError(std::nullopt);
    } catch (...) {
        setLastError(L("Não deu para desligar a status line: o settings.json não pôde ser lido ou gravado."));
    }
    refreshInstalled();
    return removed;
}

}  // namespace skerrow
