#include "Skerrow/Agents/OpenCodePluginService.h"

#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {

const OwnHookFileService::Kind& openCode()
{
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

}  // namespace

OpenCodePluginService::OpenCodePluginService(AgentHookContext context, QObject* parent)
    : OwnHookFileService(openCode(), std::move(context), parent)
{
}

std::string OpenCodePluginService::directory() const { return m_context.folders.configHome() + "/opencode/plugins"; }

std::string OpenCodePluginService::modulesFolder() const { return agentFolder() + "/node_modules"; }

std::string OpenCodePluginService::lockFile() const { return agentFolder() + "/package-lock.json"; }

void OpenCodePluginService::install()
{
    OwnHookFileService::install();
    if (state() != State::connected) return;
    // OpenCode's check: a node_modules folder and a lock that lists its package. Whatever else the folder holds (a
    // package.json of the user's included), either missing has OpenCode install at every start with our plugin
    // there, so each missing one is made; what is there already is left as it is.
    struct stat info {};
    if (::lstat(modulesFolder().c_str(), &info) != 0) {
        if (createFolder(modulesFolder(), 0700)) return;
        noteMadeFolder(modulesFolder());
    }
    if (::lstat(lockFile().c_str(), &info) != 0) {
        (void)writeFileAtomically(lockFile(), OpenCodePlugin::packageLock, 0600);
    }
}

void OpenCodePluginService::uninstall()
{
    OwnHookFileService::uninstall();
    if (state() != State::notConnected) return;
    // Ours only while OpenCode has not installed anything since.
    if (const FileRead lock = readWholeFile(lockFile()); lock.readable && lock.bytes == OpenCodePlugin::packageLock) {
        ::unlink(lockFile().c_str());
    }
    removeMadeFolder(modulesFolder());
}

}  // namespace skerrow
