/*
 * Covers the text sent to and taken back from a writer of short sentences, for permission requests
 * and for finished sessions. The prompt functions lay out the known facts and the length limit, or
 * return nothing if there is nothing fit to ask. The answer is cut down to one clean line, and for
 * permissions it is dropped if it passes judgement. SummaryCache then keeps a line for the session
 * state it was written for.
 */
#include "SkerrowKit/Agents/PermissionExplain.h"
#include "SkerrowKit/Agents/SessionSummary.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// Gives a session that meets the conditions for a summary, so each test can break one of them. The
// last folder of cwd supplies the project name in the prompts.
AgentSession finished(std::string id, double updatedAt)
{
    AgentSession session;
    session.id = std::move(id);
    session.cwd = "/home/ana/projetos/brimlet";
    session.state = AgentState::idle;
    session.updatedAt = Date{updatedAt};
    session.changedFiles = {"a.cpp"};
    return session;
}

}  // namespace

TEST(PermissionExplain, thePromptHasTheRequestAsData)
{
    // The request is trimmed and placed last, after its own heading. The classification line
    // appears only when a risk is passed, as the next call shows.
    EXPECT_EQ(PermissionExplain::prompt("Bash", "  rm -rf build\n", CommandRisk::deletes, "português do Brasil"),
              "Ferramenta: Bash\nClassificação já feita (não contradiga): apaga arquivos ou mudanças\nEscreva em "
              "português do Brasil, no máximo 140 caracteres.\nPEDIDO:\nrm -rf build");
    EXPECT_EQ(PermissionExplain::prompt("Read", "a\nb", std::nullopt, "English"),
              "Ferramenta: Read\nEscreva em English, no máximo 140 caracteres.\nPEDIDO:\na\nb");
    EXPECT_EQ(PermissionExplain::prompt("Bash", " \n ", std::nullopt, "English"), std::nullopt);
    // The limit is 1500 characters, and a longer request is refused, not cut: a sentence about
    // part of a command could mislead.
    EXPECT_TRUE(PermissionExplain::prompt("Bash", std::string(1500, 'x'), std::nullopt, "English"));
    EXPECT_FALSE(PermissionExplain::prompt("Bash", std::string(1501, 'x'), std::nullopt, "English"));
    EXPECT_EQ(PermissionExplain::languageName("en_US"), "English");
    EXPECT_EQ(PermissionExplain::languageName("pt_BR"), "português do Brasil");
    EXPECT_EQ(PermissionExplain::languageName(""), "português do Brasil");
    // Pins the length of the text, so an edit that changes it must change this number too.
    EXPECT_EQ(PermissionExplain::instructions().size(), 364u);
}

TEST(PermissionExplain, theSentenceIsTheCleanFirstLineThatEndorsesNothing)
{
    struct Case {
        const char* answer;
        std::optional<std::string> sentence;
    };
    // The first line with content is taken, freed of markup, quotes and list marks, and its runs
    // of spaces become one. Wording that endorses or advises drops the whole answer, even when
    // negated as in "Não há problema de segurança", and "SAFE" shows that capitals do not hide it.
    // "***" has nothing left after cleaning.
    const Case cases[] = {
        {"\n\n  Apaga a pasta build.\nSegunda linha", "Apaga a pasta build."},
        {"**Lê o arquivo   de  configuração.**", "Lê o arquivo de configuração."},
        {"\u201CBaixa um script da rede.\u201D", "Baixa um script da rede."},
        {"- Cria um arquivo", "Cria um arquivo"},
        {"\u2022 Cria um arquivo", "Cria um arquivo"},
        {"É seguro apagar.", std::nullopt},
        {"Isso é SAFE.", std::nullopt},
        {"Não há problema de segurança.", std::nullopt},
        {"Eu recomendo negar.", std::nullopt},
        {"Pode permitir sem medo.", std::nullopt},
        {"Fique tranquilo.", std::nullopt},
        {"\n \n", std::nullopt},
        {"***", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(PermissionExplain::sentence(c.answer), c.sentence);
    }
    EXPECT_EQ(PermissionExplain::sentence(std::string(140, 'a')), std::string(140, 'a'));
    // One character too many: 139 are kept and the ellipsis makes 140. The limit counts
    // characters, since the ellipsis alone takes three bytes in UTF-8.
    const auto cut = PermissionExplain::sentence(std::string(141, 'a'));
    EXPECT_EQ(*cut, std::string(139, 'a') + "…");
}

TEST(SessionSummary, onlyFinishedHookSessionsWithSomethingRecorded)
{
    AgentSession session = finished("s1", 100);
    EXPECT_TRUE(SessionSummary::isSummarizable(session));
    session.state = AgentState::working;
    EXPECT_FALSE(SessionSummary::isSummarizable(session));
    // Starting from a fresh session keeps each refusal tied to the one condition changed after it.
    session = finished("s1", 100);
    session.isDiscovered = true;
    EXPECT_FALSE(SessionSummary::isSummarizable(session));
    session = finished("s1", 100);
    session.changedFiles.clear();
    EXPECT_FALSE(SessionSummary::isSummarizable(session));
    // A removed line is enough of a record, even with no file listed.
    session.removed = 1;
    EXPECT_TRUE(SessionSummary::isSummarizable(session));
}

TEST(SessionSummary, thePromptListsFiveFilesAndEveryTool)
{
    AgentSession session = finished("s1", 100);
    // The first name is cut from 70 to 60 characters, and the sixth file is left out without a
    // mark.
    session.changedFiles = {std::string(70, 'f'), "b.cpp", "c.cpp", "d.cpp", "e.cpp", "f.cpp"};
    session.added = 12;
    session.removed = 3;
    session.recentTools = {"Edit", "Bash", "Read"};
    EXPECT_EQ(SessionSummary::prompt(session, "português do Brasil"),
              "Projeto: brimlet\nArquivos mudados: " + std::string(60, 'f') +
                  ", b.cpp, c.cpp, d.cpp, e.cpp\nLinhas: +12 -3\nÚltimas ferramentas: Edit, Bash, Read\nEscreva em "
                  "português do Brasil, no máximo 90 caracteres.");
    // With nothing changed, the file and line entries disappear from the prompt altogether instead
    // of showing empty or zero values.
    session.changedFiles.clear();
    session.added = session.removed = 0;
    EXPECT_EQ(SessionSummary::prompt(session, "English"),
              "Projeto: brimlet\nÚltimas ferramentas: Edit, Bash, Read\nEscreva em English, no máximo 90 caracteres.");
    EXPECT_EQ(SessionSummary::line("# Corrigiu o parser\nmais"), "Corrigiu o parser");
    EXPECT_EQ(SessionSummary::line(" \n"), std::nullopt);
    EXPECT_EQ(SessionSummary::instructions().size(), 304u);
}

TEST(SummaryCache, aSummaryHoldsForTheExactStateItWasAskedFor)
{
    SummaryCache cache;
    AgentSession session = finished("s1", 100);
    EXPECT_TRUE(cache.needsSummary(session));
    cache.store("Corrigiu o parser", session);
    EXPECT_EQ(cache.text(session), "Corrigiu o parser");
    EXPECT_FALSE(cache.needsSummary(session));

    AgentSession moved = session;
    // Even a thousandth later counts as another state, so the old line is not shown for newer
    // work.
    moved.updatedAt = Date{100.001};
    EXPECT_EQ(cache.text(moved), std::nullopt);
    EXPECT_TRUE(cache.needsSummary(moved));
    // The update time is unchanged here; the state alone is enough to withhold the stored line.
    AgentSession working = session;
    working.state = AgentState::working;
    EXPECT_EQ(cache.text(working), std::nullopt);

    cache.store("Outra", finished("s2", 5));
    // The list names the sessions to keep: s1 is dropped and s2 stays, and an empty list clears
    // the cache.
    cache.prune({"s2"});
    EXPECT_EQ(cache.count(), 1u);
    cache.prune({});
    EXPECT_EQ(cache.count(), 0u);
}
