#include "Skerrow/Agents/AgentSettingsFile.h"

#include "SkerrowKit/Agents/SettingsFileWriter.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <chrono>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace skerrow {

namespace {

// An agent that rewrites its settings in place empties the file first. One found empty moments after a change
// may be halfway through such a write, and filling it from nothing would drop every setting of the agent's: it
// is read again until it is filled, or has stayed empty this long.
constexpr auto settleTime = std::chrono::milliseconds(200);
constexpr auto settleStep = std::chrono::milliseconds(5);

bool emptiedJustNow(const FileRead& content)
{
    if (!content.exists || !content.readable || !content.bytes.empty()) return false;
    const auto sinceChange = std::chrono::system_clock::now().time_since_epoch() -
                             std::chrono::nanoseconds(content.stamp.modifiedNanoseconds);
    return sinceChange < settleTime;
}

}  // namespace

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
    FileRead content = readWholeFile(path);
    // Bounded by steps too, for a file stamped in the future.
    for (int step = 0; emptiedJustNow(content) && step < settleTime / settleStep; ++step) {
        std::this_thread::sleep_for(settleStep);
        content = readWholeFile(path);
    }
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
