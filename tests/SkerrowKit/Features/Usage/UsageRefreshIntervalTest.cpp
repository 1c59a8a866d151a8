#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"

#include <gtest/gtest.h>

using namespace skerrow;

TEST(UsageRefreshInterval, theChoicesInOrderWithTheirSecondsAndTitles)
{
    const std::pair<int, const char*> expected[] = {
        {0, "Só quando eu pedir"}, {60, "A cada 1 min"},   {120, "A cada 2 min"},
        {300, "A cada 5 min"},     {900, "A cada 15 min"}, {1800, "A cada 30 min"},
    };
    ASSERT_EQ(UsageRefreshIntervals::allCases.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(UsageRefreshIntervals::seconds(UsageRefreshIntervals::allCases[i]), expected[i].first);
        EXPECT_EQ(UsageRefreshIntervals::title(UsageRefreshIntervals::allCases[i]), expected[i].second);
    }
    EXPECT_EQ(UsageRefreshIntervals::seconds(UsageRefreshIntervals::default_), 300);
}

TEST(UsageRefreshInterval, theCodexTextsNameTheServerTheyTalkTo)
{
    EXPECT_EQ(PlanUsageSettings::codexRemoteHelp(),
              "Lê o login do Codex em ~/.codex/auth.json e envia o token ao chatgpt.com, o mesmo servidor que o Codex "
              "já usa. Não guarda o token nem grava em ~/.codex.");
    EXPECT_EQ(PlanUsageSettings::codexRemoteConfirmation(),
              "O Brimlet vai ler ~/.codex/auth.json e enviar o seu token ao chatgpt.com (chatgpt.com/backend-api/wham/"
              "usage), o mesmo servidor que o Codex já usa, no intervalo escolhido abaixo. O token não é guardado nem "
              "gravado, e nada é escrito em ~/.codex. Desligar para as leituras e os pedidos.");
}
