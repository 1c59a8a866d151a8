/*
 * Reads an agent's settings file together with a stamp of its version, and replaces it only while
 * that stamp still holds. The Read that read() returns must be handed back to write(), which
 * checks the stamp, makes the backup, swaps the new bytes in and then prunes old backups. The swap
 * is tried under a lease first and falls back to the plain writer where none can be had. Each call
 * resolves the link again, and an empty resolved path stands for a broken link throughout.
 */
#include "Skerrow/Agents/AgentSettingsFile.h"

#include "Skerrow/Platform/LeasedSwap.h"
#include "Skerrow/Platform/WallClock.h"
#include "SkerrowKit/Agents/ConfigFileMode.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <chrono>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace skerrow {

// The context is kept by reference and must outlive this object. With home "/home/u",
// ".cursor/hooks.json" becomes "/home/u/.cursor/hooks.json" and its backup prefix
// "hooks.json.skerrow-backup-".
AgentSettingsFile::AgentSettingsFile(const AgentHookContext& context, std::string_view path)
    : m_context(context),
      m_path(path.starts_with('/') ? std::string(path) : context.folders.home + "/" + std::string(path))
{
    m_backupPrefix = m_path.substr(m_path.rfind('/') + 1) + ".skerrow-backup-";
}

std::string AgentSettingsFile::resolved() const { return resolvedLinkTarget(m_path); }

std::string AgentSettingsFile::folder() const
{
    const std::string path = resolved();
    // For a broken link the folder is the one holding the link itself.
    const std::string& known = path.empty() ? m_path : path;
    return known.substr(0, known.rfind('/'));
}

std::optional<std::string> AgentSettingsFile::newestBackup() const
{
    const std::string path = resolved();
    const std::vector<std::string> backups =
        SettingsFileWriter(path.empty() ? m_path : path, m_backupPrefix).backupURLs();
    if (backups.empty()) return std::nullopt;
    return backups.back();
}

AgentSettingsFile::Read AgentSettingsFile::read() const
{
    const std::string path = resolved();
    if (path.empty()) return {Outcome::unreadable, {}};
    // An agent may be halfway through rewriting the file in place.
    const FileRead content = readSettledFile(path, settlingOnWallClock());
    // The stamp goes along even for a missing file, so that write() notices one created in the
    // meantime.
    if (!content.exists) return {Outcome::missing, {}, content.stamp};
    if (!content.readable) return {Outcome::unreadable, {}};
    return {Outcome::contents, std::move(content.bytes), content.stamp};
}

void AgentSettingsFile::write(const Read& current, std::string_view bytes, bool backUp, const Redo& redo) const
{
    const bool exists = current.outcome == Outcome::contents;
    // This comes before the checks below, so an edit that changes nothing succeeds even on a
    // read-only file.
    if (exists && current.bytes == bytes) return;
    const std::string path = resolved();
    if (path.empty()) throw std::runtime_error("broken link " + m_path);
    struct stat info {};
    // Permission is asked only for a path that exists: the access check fails on a missing one and
    // would refuse every new file.
    if (::lstat(path.c_str(), &info) == 0 && !m_context.mayReplace(path)) {
        throw std::runtime_error("not writable: " + path);
    }
    const SettingsFileWriter writer(path, m_backupPrefix);
    writer.requireWritable();
    // Checked before the backup, so that no backup is made of bytes already out of date. The stamp
    // is passed on to the replacement as well, since the file can still change after this line.
    if (fileStamp(path) != current.stamp) throw changed(path);
    const std::optional<mode_t> mode = writer.permissions();
    if (backUp && exists) writer.backUp(current.bytes, mode, m_context.clock());
    replace(writer, bytes, mode, current.stamp, redo);
    writer.pruneBackups();
}

void AgentSettingsFile::replace(const SettingsFileWriter& writer, std::string_view bytes, std::optional<mode_t> mode,
                                const FileStamp& asRead, const Redo& redo) const
{
    // A new file has nobody to wait for it, and no lease to take.
    if (!asRead.exists) return writer.replace(bytes, mode, asRead);
    // An exception from the edit becomes "no result" here instead of passing through the swap
    // while it is under way.
    const LeasedSwap::Redo again = [&redo](std::string_view displaced) -> std::optional<std::string> {
        if (!redo) return std::nullopt;
        try {
            return redo(displaced);
        } catch (...) {
            return std::nullopt;
        }
    };
    // The agent itself may read or rewrite the file at any moment: nobody opens it unseen while ours goes in.
    for (int round = 0; round < busyRounds; ++round) {
        switch (LeasedSwap::swap(writer.url(), bytes, ConfigFileMode::mode(mode), asRead, again, steps)) {
        case LeasedSwap::Outcome::done: return;
        case LeasedSwap::Outcome::changed: throw changed(writer.url());
        case LeasedSwap::Outcome::busy:
            // Someone has it open this moment: the agent reading it, or a writer halfway through.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        case LeasedSwap::Outcome::unleased: return writer.replace(bytes, mode, asRead);
        case LeasedSwap::Outcome::failed:
            throw SettingsFileWriter::Failure(SettingsFileWriter::Failure::Kind::writeFailed,
                                              "cannot replace " + writer.url());
        }
    }
    // Held open all along: the swap that looks again afterwards, as where no lease can be taken.
    writer.replace(bytes, mode, asRead);
}

// This kind is the one editSettings answers with another read, so it must be kept for real changes
// of the file.
SettingsFileWriter::Failure AgentSettingsFile::changed(const std::string& path)
{
    return SettingsFileWriter::Failure(SettingsFileWriter::Failure::Kind::changedSinceRead, path + " changed");
}

}  // namespace skerrow
