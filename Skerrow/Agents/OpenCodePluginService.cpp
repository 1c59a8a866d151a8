#include "Skerrow/Agents/OpenCodePluginService.h"

#include "SkerrowKit/Agents/OpenCodePlugin.h"

namespace skerrow {
namespace {

const OwnHookFileService::Kind& openCode()
{
    static const OwnHookFileService::Kind kind = {
        OpenCodePlugin::fileName,
        OpenCodePlugin::source,
        OpenCodePlugin::isOurs,
        OpenCodePlugin::isUpToDate,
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

}  // namespace skerrow
