/*
 * Supplies `OwnHookFileService` with what is particular to Copilot: the functions that write and
 * recognise the hook file, the error texts and the folder.
 */
#include "Skerrow/Agents/CopilotHookService.h"

#include "SkerrowKit/Agents/CopilotHooks.h"

#include <cstdlib>

namespace skerrow {
namespace {

const OwnHookFileService::Kind& copilot()
{
    // Built on first use and kept until the program ends, so the reference handed to the base
    // stays valid. The entries are positional and must keep the order of `Kind`.
    static const OwnHookFileService::Kind kind = {
        CopilotHooks::fileName,
        CopilotHooks::configFile,
        CopilotHooks::isOurs,
        CopilotHooks::isUpToDate,
        CopilotHooks::namedHelper,
        // The default place, wherever COPILOT_HOME moves it.
        "Já existe um ~/.copilot/hooks/brimlet.json que não é do Brimlet. Nada foi alterado.",
        "Não deu para gravar o arquivo de hooks do Copilot. Nada foi alterado.",
        "Não deu para apagar o arquivo de hooks do Copilot.",
    };
    return kind;
}

}  // namespace

CopilotHookService::CopilotHookService(AgentHookContext context, QObject* parent)
    : OwnHookFileService(copilot(), std::move(context), parent)
{
}

std::string CopilotHookService::directory() const
{
    const char* copilotHome = std::getenv("COPILOT_HOME");
    // An unset, empty or relative value falls through to the home folder; "/opt/c" gives
    // "/opt/c/hooks".
    if (copilotHome && copilotHome[0] == '/') return std::string(copilotHome) + "/hooks";
    return m_context.folders.home + "/.copilot/hooks";
}

QString CopilotHookService::preview() const
{
    return QString::fromUtf8(CopilotHooks::configFile(m_context.helperPath));
}

}  // namespace skerrow
