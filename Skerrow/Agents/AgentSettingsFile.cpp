#include "Skerrow/Agents/AgentSettingsFile.h"

#include "Skerrow/Platform/WallClock.h"
#include "SkerrowKit/Agents/SettingsFileWriter.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <stdexcept>
#include <sys/stat.h>

namespace skerrow {

AgentSettingsFile::AgentSettingsFile(const AgentHookContext& context, std::string_view relative)
    : m_context(context), m_path(context.folders.home + "/" + std::string(relative))
{
    m_backupPrefix = m_path.substr(m_path.rfind('/') + 1) + ".skerrow-backup-";
}

std::string AgentSettingsFile::resolved() const { return resolvedLinkTarget(m_path); }

std::string AgentSettingsFile::folder() const
{
    const std::string path = resolved();
    const std::string& known = path.empty() ? m_path : path;
    return known.substr(0, known.rfind('/'));
}

AgentSettingsFile::Read AgentSettingsFile::read() const
{
    const std::string path = resolved();
    if (path.empty()) return {Outcome::unreadable, {}};
    // An agent may be halfway through rewriting the file in place.
    const FileRead content = readSettledFile(path, settlingOnWallClock());
    if (!content.exists) return {Outcome::missing, {}, content.stamp};
    if (!content.readable) return {Outcome::unreadable, {}};
    return {Outcome::contents, std::move(content.bytes), content.stamp};
}

void AgentSettingsFile::write(const Read& current, std::string_view bytes, bool backUp) const
{
    const bool exists = current.outcome == Outcome::contents;
    if (exists && current.bytes == bytes) return;
    const std::string path = resolved();
    if (path.empty()) throw std::runtime_error("broken link " + m_path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !m_context.mayReplace(path)) {
        throw std::runtime_error("not writable: " + path);
    }
    SettingsFileWriter(path, m_backupPrefix)
        .write(bytes, backUp && exists ? std::optional<std::string>(current.bytes) : std::nullopt, m_context.clock(),
               current.stamp);
}

}  // namespace skerrow
