/*
 * Runs one edit of an agent's settings file from read to write and turns the result into the error
 * text the user sees. editSettings reads the file, hands its bytes to the caller's edit and writes
 * the result, starting over when the file changed in between. rewrittenFile applies an edit the
 * same way but writes nothing, so its effect can be known beforehand. The two setters store a
 * value before they emit, and stay quiet when it is the one already held.
 */
#include "Skerrow/Agents/AgentHookService.h"

#include "Skerrow/Agents/AgentSettingsFile.h"

#include "SkerrowKit/Agents/SettingsFileWriter.h"
#include "SkerrowKit/Agents/SettingsRewrite.h"
#include "SkerrowKit/Support/ExecutableFile.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

/// Rounds of read, edit and write while other writers keep changing the file.
constexpr int maxEditAttempts = 5;

bool isFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as one, while a missing path or a dangling
    // link gives false.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

AgentHookContext AgentHookContext::forApplication(UserFolders folders)
{
    return {
        std::move(folders),
        (QCoreApplication::applicationDirPath() + QStringLiteral("/brimlet-hook")).toStdString(),
        [] { return Date{std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()}; },
        [](const std::string& path) { return ::access(path.c_str(), W_OK) == 0; },
    };
}

AgentHookService::AgentHookService(AgentHookContext context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    m_reads.setMaxThreadCount(1);
}

// A read under way ends before the object its answer is posted to goes away.
AgentHookService::~AgentHookService() { m_reads.waitForDone(); }

bool AgentHookService::canInstall() const { return isExecutableFile(m_context.helperPath) && hasSetupFolder(); }

bool AgentHookService::hasSetupFolder() const { return isFolder(agentFolder()); }

void AgentHookService::takeNamedHelper(std::optional<std::string> named)
{
    if (named == m_namedHelper) return;
    m_namedHelper = std::move(named);
    emit namedHelperChanged();
}

void AgentHookService::setLastError(std::optional<std::string_view> text)
{
    const QString value = text ? QString::fromStdString(L(*text)) : QString();
    // The localised texts are compared, so the same failure twice in a row emits once.
    if (value == m_lastError) return;
    m_lastError = value;
    emit lastErrorChanged(m_lastError);
}

void AgentHookService::editSettings(const AgentSettingsFile& file,
                                    const std::function<std::string(const std::optional<std::string>&)>& edit,
                                    std::optional<std::string_view> unreadableText, std::string_view failureText)
{
    using Outcome = AgentSettingsFile::Outcome;
    // Another writer's change between our read and our write is read again and our edit made over it.
    for (int attempt = 1;; ++attempt) {
        const AgentSettingsFile::Read current = file.read();
        // A missing file passes only when connecting. When disconnecting, this returns without
        // touching the last error, so an earlier text stays.
        if (current.outcome != Outcome::contents && !(unreadableText && current.outcome == Outcome::missing)) {
            if (unreadableText) setLastError(*unreadableText);
            return;
        }
        try {
            const auto old = current.outcome == Outcome::contents ? std::optional<std::string>(current.bytes)
                                                                  : std::nullopt;
            // The edit can run several times, once a round and again inside the swap on newer
            // bytes, so it must depend on nothing but the bytes it is given.
            file.write(current, edit(old), true, [&edit](std::string_view bytes) { return edit(std::string(bytes)); });
            setLastError(std::nullopt);
            return;
        } catch (const SettingsFileWriter::Failure& failure) {
            // Rounds 1 to 4 go back to a fresh read with a new stamp; a change met in round 5 is
            // reported as a failure.
            if (failure.kind == SettingsFileWriter::Failure::Kind::changedSinceRead && attempt < maxEditAttempts) {
                continue;
            }
            setLastError(failureText);
            return;
        } catch (...) {
            // Whatever the edit throws lands here, as do the write's refusals of a broken link or
            // a read-only file: reading again would not help.
            setLastError(failureText);
            return;
        }
    }
}

std::optional<std::string>
AgentHookService::rewrittenFile(const AgentSettingsFile& file,
                                const std::function<std::string(const std::optional<std::string>&)>& edit)
{
    const AgentSettingsFile::Read current = file.read();
    if (current.outcome != AgentSettingsFile::Outcome::contents) return std::nullopt;
    try {
        std::string written = edit(current.bytes);
        // An edit that leaves the user's other settings as they were gives nothing, so a returned
        // text always means more would change.
        if (SettingsRewrite::keepsTheRest(current.bytes, written)) return std::nullopt;
        return written;
    } catch (...) {
        return std::nullopt;  // connecting would fail, and says why
    }
}

}  // namespace skerrow
