#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

std::string UsageRefreshIntervals::title(UsageRefreshInterval interval)
{
    switch (interval) {
    case UsageRefreshInterval::manual: return L("Só quando eu pedir");
    case UsageRefreshInterval::oneMinute: return L("A cada 1 min");
    case UsageRefreshInterval::twoMinutes: return L("A cada 2 min");
    case UsageRefreshInterval::fiveMinutes: return L("A cada 5 min");
    case UsageRefreshInterval::fifteenMinutes: return L("A cada 15 min");
    case UsageRefreshInterval::thirtyMinutes: return L("A cada 30 min");
    }
    return {};
}

std::string PlanUsageSettings::codexRemoteHelp()
{
    const std::string host(codexUsageHost);
    return L("Lê o login do Codex em ~/.codex/auth.json e envia o token ao") + " " + host +
           L(", o mesmo servidor que o Codex já usa. Não guarda o token nem grava em ~/.codex.");
}

std::string PlanUsageSettings::codexRemoteConfirmation()
{
    const std::string host(codexUsageHost);
    return L("O Brimlet vai ler ~/.codex/auth.json e enviar o seu token ao") + " " + host + " (" + host +
           L("/backend-api/wham/usage), o mesmo servidor que o Codex já usa, no intervalo escolhido abaixo. O token "
             "não é guardado nem gravado, e nada é escrito em ~/.codex. Desligar para as leituras e os pedidos.");
}

}  // namespace skerrow
