/*
 * Maps each risk class to fixed texts: a key, which `label` passes to the localisation, and a
 * symbol name. The switches have no default branch, so compilers can warn when a class is added
 * without its texts.
 */
#include "SkerrowKit/Agents/CommandRisk.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::CommandRisks {

std::string_view key(CommandRisk risk)
{
    switch (risk) {
    case CommandRisk::readOnly: return "só lê";
    case CommandRisk::changesFiles: return "altera arquivos";
    case CommandRisk::network: return "acessa a rede";
    case CommandRisk::permissions: return "muda permissões";
    case CommandRisk::deletes: return "apaga arquivos ou mudanças";
    case CommandRisk::rewritesHistory: return "reescreve o histórico";
    case CommandRisk::runsDownloaded: return "roda código baixado";
    case CommandRisk::admin: return "usa poderes de administrador";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; `label` would then
    // look up an empty key.
    return {};
}

std::string label(CommandRisk risk) { return L(key(risk)); }

// The returned views point to string literals and stay valid for the whole run of the program.
std::string_view symbol(CommandRisk risk)
{
    switch (risk) {
    case CommandRisk::readOnly: return "eye";
    case CommandRisk::changesFiles: return "pencil";
    case CommandRisk::network: return "network";
    case CommandRisk::permissions: return "lock.open";
    case CommandRisk::deletes: return "trash";
    case CommandRisk::rewritesHistory: return "arrow.uturn.backward";
    case CommandRisk::runsDownloaded: return "arrow.down.circle";
    case CommandRisk::admin: return "exclamationmark.shield";
    }
    return {};
}

}  // namespace skerrow::CommandRisks
