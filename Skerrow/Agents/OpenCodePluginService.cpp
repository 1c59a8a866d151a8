/*
 * Adds one step to the inherited handling of the plugin file: the agent's folder is made to look
 * as if the plugin package were installed, with a node_modules folder and a lock file that lists
 * the package. Connecting writes the plugin first and marks the folder second; if marking fails,
 * the plugin is taken away again. Disconnecting removes the plugin first and undoes the marks once
 * the state reads notConnected. State, last error and the record of made folders live in the base
 * class, which both steps use.
 */
#include "Skerrow/Agents/OpenCodePluginService.h"

#include "Skerrow/Agents/AgentSettingsFile.h"
#include "SkerrowKit/Agents/OpenCodePackageLock.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

const OwnHookFileService::Kind& openCode()
{
    // The base class keeps a reference to this object, not a copy, so it has to outlive the
    // services built on it; a function-local static does.
    static const OwnHookFileService::Kind kind = {
        OpenCodePlugin::fileName,
        OpenCodePlugin::source,
        OpenCodePlugin::isOurs,
        OpenCodePlugin::isUpToDate,
        OpenCodePlugin::namedHelper,
        // The default place, wherever XDG_CONFIG_HOME moves it.
        "Já existe um ~/.config/opencode/plugins/brimlet.js que não é do Brimlet. Nada foi alterado.",
        "Não deu para gravar o plugin do OpenCode. Nada foi alterado.",
        "Não deu para apagar o plugin do OpenCode.",
    };
    return kind;
}

constexpr std::string_view lockFailureText =
    "Não deu para gravar o package-lock.json do OpenCode, e sem ele o OpenCode tentaria instalar o seu pacote de "
    "plugins a cada início. Nada foi alterado.";

}  // namespace

OpenCodePluginService::OpenCodePluginService(AgentHookContext context, QObject* parent)
    : OwnHookFileService(openCode(), std::move(context), parent)
{
}

std::string OpenCodePluginService::directory() const { return m_context.folders.configHome() + "/opencode/plugins"; }

std::string OpenCodePluginService::modulesFolder() const { return agentFolder() + "/node_modules"; }

std::string OpenCodePluginService::lockPath() const
{
    return agentFolder() + "/" + std::string(OpenCodePackageLock::fileName);
}

AgentSettingsFile OpenCodePluginService::lockFile() const { return AgentSettingsFile(m_context, lockPath()); }

void OpenCodePluginService::install()
{
    OwnHookFileService::install();
    // Any other state means the plugin file is foreign or was not written. The base class has then
    // set its own error, and the lock stays untouched.
    if (state() != State::connected || markPackageInstalled()) return;
    // This comes before the error text because a successful removal clears the last error.
    uninstall();
    setLastError(lockFailureText);
}

void OpenCodePluginService::uninstall()
{
    OwnHookFileService::uninstall();
    // If the plugin could not be deleted, OpenCode would still find it, so the marks have to stay
    // too.
    if (state() == State::notConnected) unmarkPackageInstalled();
}

bool OpenCodePluginService::markPackageInstalled()
{
    struct stat info {};
    // With lstat a dangling link counts as present as well. Only a folder made here is noted, so
    // one the user already had is not removed later.
    if (::lstat(modulesFolder().c_str(), &info) != 0) {
        if (createFolder(modulesFolder(), 0700)) return false;
        noteMadeFolder(modulesFolder());
    }
    const AgentSettingsFile lock = lockFile();
    const AgentSettingsFile::Read current = lock.read();
    if (current.outcome == AgentSettingsFile::Outcome::unreadable) return false;
    const bool exists = current.outcome == AgentSettingsFile::Outcome::contents;
    // A lock that already lists the package is left byte for byte, and no new backup is taken that
    // would become the newest one.
    if (exists && OpenCodePackageLock::listsPackage(current.bytes)) return true;
    // The user's lock, whatever it holds, is kept beside it and given back on disconnecting.
    try {
        lock.write(current, OpenCodePackageLock::listingPackage(exists ? std::optional(current.bytes) : std::nullopt),
                   true);
        return true;
    } catch (...) {
        return false;
    }
}

void OpenCodePluginService::unmarkPackageInstalled()
{
    const AgentSettingsFile lock = lockFile();
    const AgentSettingsFile::Read current = lock.read();
    // Only as we left it: once OpenCode or the user has written the lock since, theirs stays.
    if (current.outcome == AgentSettingsFile::Outcome::contents) {
        const std::optional<std::string> backup = lock.newestBackup();
        const FileRead before = backup ? readWholeFile(*backup) : FileRead{};
        // Working out the marked lock again from the backup shows whether anyone wrote since. If
        // backup A gives B and the lock holds B, A goes back; if it holds C, C stays.
        if (before.readable && current.bytes == OpenCodePackageLock::listingPackage(before.bytes)) {
            try {
                lock.write(current, before.bytes, false);
                ::unlink(backup->c_str());
            } catch (...) {
                // The backup beside it still holds the user's lock.
            }
        } else if (current.bytes == OpenCodePackageLock::ofItsOwn) {
            ::unlink(lockPath().c_str());
        }
    }
    // Runs even when the lock was left alone, and does nothing unless the folder is on our record
    // and empty.
    removeMadeFolder(modulesFolder());
}

}  // namespace skerrow
