/*
 * Checks the text, colours and sizes shown in the sessions tab: card measures, subtitles and
 * spoken labels, subagent rows, the connect card and the message field. The functions under test
 * take plain values and return strings, colour names or small structs, so nothing is drawn here.
 * Three builders make a session, a permission request and a subagent with fixed details, and many
 * expected strings rest on those details. Changing a fixed value in a builder therefore breaks
 * expectations further down.
 */
#include "SkerrowKit/Agents/ConnectCardText.h"
#include "SkerrowKit/Agents/MessageFieldText.h"
#include "SkerrowKit/Agents/SessionDisplay.h"
#include "SkerrowKit/Agents/SessionsLayout.h"
#include "SkerrowKit/Agents/SubagentRows.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// The folder is fixed, and its last part is the project name "loja" that later expectations
// contain. An empty step makes the subtitle fall back to the state's title.
AgentSession session(std::string id, AgentState state, std::string step = "")
{
    AgentSession s;
    s.id = std::move(id);
    s.cwd = "/home/ana/loja";
    s.state = state;
    s.step = std::move(step);
    return s;
}

PendingPermission request(std::string sessionID, std::string tool, std::string detail)
{
    PendingPermission r;
    // The ID is put together before the arguments are moved from; after the moves sessionID and
    // tool could no longer be relied on.
    r.id = "r-" + sessionID + tool;
    r.sessionID = std::move(sessionID);
    r.tool = std::move(tool);
    r.detail = std::move(detail);
    return r;
}

Subagent subagent(std::string id, Subagent::State state, double startedAt, bool background = false)
{
    Subagent s;
    s.id = std::move(id);
    s.type = "Explore";
    s.summary = "procura testes";
    s.state = state;
    s.startedAt = Date{startedAt};
    s.background = background;
    return s;
}

}  // namespace

TEST(SessionsLayout, cardWidthsShareTheStripUpToThreeAcross)
{
    struct Case {
        double width;
        std::size_t sessions;
        double cardWidth;
    };
    // The widths fit 32 taken off the strip and gaps of 8: 600 gives 568 for one card, (568 - 8) /
    // 2 = 280 for two and (568 - 16) / 3 = 184 for three. A fourth card keeps the width of three.
    // At 300 the share would be 130, so the lower bound of 180 applies, as it does for a strip of
    // width 0.
    const Case cases[] = {
        {600, 2, 280}, {600, 3, 184}, {600, 4, 184}, {300, 2, 180}, {0, 2, 180}, {600, 1, 568},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.sessions));
        EXPECT_DOUBLE_EQ(SessionsLayout::cardWidth(c.width, c.sessions), c.cardWidth);
    }
}

TEST(SessionsLayout, wheelHeightsFollowTheStripHeightWithinTheirBounds)
{
    struct Case {
        double height;
        SessionsLayout::WheelHeights heights;
    };
    // The first height is the strip's less 16, held between 120 and 190: 200 gives 184, 100 would
    // give 84 and is raised to 120, 300 would give 284 and is lowered to 190. The second is the
    // first × 160 / 190, so it moves between 101 and 160.
    const Case cases[] = {
        {200, {184, 155}},
        {100, {120, 101}},
        {300, {190, 160}},
        {0, {120, 101}},
        // 134 × 160 / 190 = 112.84...; 141 × 160 / 190 = 118.7...: the nearest whole number.
        {150, {134, 113}},
        {157, {141, 119}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(SessionsLayout::wheelHeights(c.height), c.heights);
    }
}

TEST(SessionDisplay, subtitlesPreferTheRequestThenTheStepThenTheState)
{
    const auto idle = session("s1", AgentState::idle, "Lendo src/app.ts");
    auto waiting = session("s1", AgentState::waiting);
    waiting.waitReason = WaitReason::answer;
    struct Case {
        const char* name;
        AgentSession session;
        std::optional<PendingPermission> request;
        std::optional<std::string> summary;
        std::string card;
        std::string row;
    };
    // A request beats the rest, reduced to the first non-empty line of its detail or, lacking one,
    // to the tool's name. Card and row part ways for an idle session: the row takes the summary if
    // there is one, even an empty string, and the card stays with the step. A working session
    // keeps its step in both.
    const Case cases[] = {
        {"first line of a long detail", idle, request("s1", "Bash", "\n\nnpm test\nnpm run lint"), std::nullopt,
         "Pede aprovação: npm test", "Pede aprovação: npm test"},
        {"empty detail names the tool", idle, request("s1", "Write", ""), "resumo", "Pede aprovação: Write",
         "Pede aprovação: Write"},
        {"only line feeds names the tool", idle, request("s1", "Edit", "\n\n"), std::nullopt, "Pede aprovação: Edit",
         "Pede aprovação: Edit"},
        {"idle with a summary", idle, std::nullopt, "Corrigiu o login", "Lendo src/app.ts", "Corrigiu o login"},
        {"idle with an empty summary", idle, std::nullopt, "", "Lendo src/app.ts", ""},
        {"working ignores the summary", session("s1", AgentState::working, "Rodando testes"), std::nullopt, "resumo",
         "Rodando testes", "Rodando testes"},
        {"no step: the state title", waiting, std::nullopt, std::nullopt, "Esperando resposta", "Esperando resposta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SessionDisplay::cardSubtitle(c.session, c.request), c.card);
        EXPECT_EQ(SessionDisplay::rowSubtitle(c.session, c.request, c.summary), c.row);
    }
}

TEST(SessionDisplay, theRequestOfASessionIsItsFirstInQueueOrder)
{
    // The s2 request leads the queue, so the session must be matched first; of the two for s1 the
    // earlier, "b", is returned.
    const std::vector<PendingPermission> pending = {request("s2", "Bash", "a"), request("s1", "Edit", "b"),
                                                    request("s1", "Bash", "c")};
    EXPECT_EQ(SessionDisplay::requestFor("s1", pending)->detail, "b");
    EXPECT_FALSE(SessionDisplay::requestFor("s3", pending));
}

TEST(SessionDisplay, coloursFollowTheStateAndTheSeason)
{
    struct Case {
        AgentState state;
        std::string none, vice, christmas;
        SessionDisplay::WheelColors wheel;
        SessionDisplay::Tile tile;
    };
    // Only stateColor is given the season. The wheel colours and the tile depend on the state
    // alone, and in these rows the tile's colour equals the state colour without a season.
    const Case cases[] = {
        {AgentState::waiting,
         "timer",
         "vicePink",
         "xmasGold",
         {"viceNeedsDeep", "viceNeedsBright"},
         {"hand.raised.fill", "timer"}},
        {AgentState::working,
         "success",
         "viceCyan",
         "xmasGreen",
         {"viceWorkingDeep", "viceCyan"},
         {"sparkles", "success"}},
        {AgentState::idle,
         "blue",
         "violet",
         "xmasFrost",
         {"viceIdleDeep", "viceIdleBright"},
         {"moon.zzz.fill", "blue"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(AgentStates::rawValue(c.state));
        EXPECT_EQ(SessionDisplay::stateColor(c.state, std::nullopt), c.none);
        EXPECT_EQ(SessionDisplay::stateColor(c.state, SeasonLook::vice), c.vice);
        EXPECT_EQ(SessionDisplay::stateColor(c.state, SeasonLook::christmas), c.christmas);
        EXPECT_EQ(SessionDisplay::wheelColors(c.state), c.wheel);
        EXPECT_EQ(SessionDisplay::tile(c.state), c.tile);
    }
}

TEST(SessionDisplay, theWheelCardShowsTheProjectInCapitalsAndTheSubtitleWithTheAge)
{
    struct Case {
        const char* project;
        const char* subtitle;
        const char* age;
        SessionDisplay::WheelTexts texts;
    };
    // Capitals follow Unicode rather than ASCII: "ç" and "ã" change too, and "ß" turns into two
    // letters, so the result can have more characters than the project name.
    const Case cases[] = {
        {"loja", "Lendo", "agora", {"LOJA", "Lendo · agora"}},
        {"ação-straße", "Pede aprovação: ls", "3 min", {"AÇÃO-STRASSE", "Pede aprovação: ls · 3 min"}},
        {"istanbul", "Trabalhando", "2 h", {"ISTANBUL", "Trabalhando · 2 h"}},  // no Turkish dotted capital
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.project);
        EXPECT_EQ(SessionDisplay::wheelTexts(c.project, c.subtitle, c.age), c.texts);
    }
}

TEST(SessionDisplay, aBadgeSymbolTakesItsTonesColourAndANeutralOneTheQuietText)
{
    const std::pair<ActivityTone, std::string> cases[] = {
        {ActivityTone::success, "success"}, {ActivityTone::warning, "warning"}, {ActivityTone::danger, "danger"},
        {ActivityTone::neutral, "text3"},   {ActivityTone::accent, "text3"},    {ActivityTone::timer, "text3"},
    };
    for (const auto& [tone, color] : cases) EXPECT_EQ(SessionDisplay::badgeColor(tone), color) << color;
}

TEST(SessionDisplay, accessibilityLabelsJoinThePresentParts)
{
    auto claude = session("abc", AgentState::waiting);
    claude.waitReason = WaitReason::approval;
    claude.permissionMode = "bypassPermissions";
    claude.gitPlace = GitPlace{"main", "fix-login"};
    claude.terminalAppID = "com.apple.Terminal";
    // The spoken order is project, missing guard, git place, origin, state, subtitle. Parts that
    // do not apply are left out together with their comma.
    EXPECT_EQ(SessionDisplay::cardAccessibilityLabel(claude, "Pede aprovação: ls"),
              "loja, Sem freio, ⎇ main · worktree fix-login, Sessão rodando no terminal, PEDE APROVAÇÃO, "
              "Pede aprovação: ls");

    // The builder sets no agent, so the ID "codex-1" is what marks this as a Codex session. It has
    // the same permission mode as the one above, yet its label has no "Sem freio".
    auto codex = session("codex-1", AgentState::working, "Lendo");
    codex.permissionMode = "bypassPermissions";
    codex.terminalAppID = "org.unknown.app";
    EXPECT_EQ(SessionDisplay::cardAccessibilityLabel(codex, "Lendo"), "loja, TRABALHANDO, Lendo")
        << "only Claude Code sessions are unguarded; an unknown origin adds nothing";
    EXPECT_EQ(SessionDisplay::agentLabel(codex), "Codex");
    EXPECT_FALSE(SessionDisplay::agentLabel(claude));

    const GitHubStatus::Badge badge{"PR #42 · aprovado", "checkmark.seal", ActivityTone::success, "#42 Login novo"};
    // A row's label is shorter than a card's: mode, git place and state are dropped although
    // claude has them. The badge comes last, with its fourth field spoken before its first.
    EXPECT_EQ(SessionDisplay::rowAccessibilityLabel(codex, "Lendo", badge),
              "loja, Lendo, #42 Login novo, PR #42 · aprovado");
    EXPECT_EQ(SessionDisplay::rowAccessibilityLabel(claude, "x", std::nullopt), "loja, Sessão rodando no terminal, x");
}

TEST(SubagentRows, headerWordsAndLooks)
{
    const std::vector<Subagent> five = {
        subagent("a", Subagent::State::done, 10),   subagent("b", Subagent::State::running, 5),
        subagent("c", Subagent::State::failed, 30), subagent("d", Subagent::State::stale, 20),
        subagent("e", Subagent::State::done, 40),
    };
    // With something running the header counts just that, here 1 of 5; otherwise it gives the
    // total, as for the three picked out below.
    EXPECT_EQ(SubagentRows::header(five), "Subagentes: 1 rodando");
    EXPECT_TRUE(SubagentRows::anyRunning(five));
    const std::vector<Subagent> finished(five.begin(), five.begin() + 1);
    EXPECT_EQ(SubagentRows::header({five[0], five[2], five[4]}), "Subagentes: 3");
    EXPECT_FALSE(SubagentRows::anyRunning(finished));
    EXPECT_EQ(SubagentRows::hiddenText(2), "+2");
    EXPECT_EQ(SubagentRows::hiddenLabel(2), "Mais 2");

    struct Case {
        Subagent subagent;
        std::string word;
        SubagentRows::Look look;
    };
    // The background flag alters the word of a running subagent but not its look, since look
    // receives the state alone.
    const Case cases[] = {
        {subagent("x", Subagent::State::running, 0, true), "em segundo plano", {"circle.dotted", "info"}},
        {subagent("x", Subagent::State::running, 0), "rodando", {"circle.dotted", "info"}},
        {subagent("x", Subagent::State::done, 0), "terminou", {"checkmark.circle.fill", "success"}},
        {subagent("x", Subagent::State::failed, 0), "falhou", {"xmark.circle.fill", "danger"}},
        {subagent("x", Subagent::State::stale, 0), "sem notícia", {"questionmark.circle", "text3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(SubagentRows::stateWord(c.subagent), c.word);
        EXPECT_EQ(SubagentRows::look(c.subagent.state), c.look);
        EXPECT_EQ(SubagentRows::accessibilityLabel(c.subagent), "Explore, " + c.word + ", procura testes");
    }
}

TEST(ConnectCardText, updatingAndConnectingTexts)
{
    const auto update = ConnectCardText::full(true);
    EXPECT_EQ(update.title, "Atualizar a conexão com o Claude Code");
    EXPECT_EQ(update.button, "Atualizar");
    EXPECT_EQ(update.help.find("Para desfazer"), std::string::npos) << "the update help has no undo sentence";
    const auto connect = ConnectCardText::full(false);
    EXPECT_EQ(connect.title, "Ver e aprovar suas sessões do Claude Code aqui");
    EXPECT_EQ(connect.button, "Conectar");
    EXPECT_TRUE(connect.help.ends_with(
        "nada sai do computador. Para desfazer: Preferências > Agentes > Conexões > Desconectar."));
    EXPECT_EQ(update.caption, connect.caption);
    EXPECT_EQ(connect.caption,
              "Grava no ~/.claude/settings.json, com backup. Para desfazer: Preferências > Agentes > Conexões > "
              "Desconectar.");
}

TEST(ConnectCardText, anotherInstalledCopyIsTheFirstThatExistsAndIsNotThisOne)
{
    const auto candidates = ConnectCardText::candidates("/home/ana");
    ASSERT_EQ(candidates, (std::vector<std::string>{"/usr/bin/brimlet", "/home/ana/.local/bin/brimlet"}));
    // These stand in for the file system check, so the result does not depend on what is installed
    // on the machine running the tests.
    const auto all = [](const std::string&) { return true; };
    const auto onlyHome = [](const std::string& path) { return path.starts_with("/home"); };
    const auto none = [](const std::string&) { return false; };
    EXPECT_EQ(ConnectCardText::installedCopy(candidates, "/opt/dev/brimlet", all), "/usr/bin/brimlet");
    EXPECT_EQ(ConnectCardText::installedCopy(candidates, "/usr/lib/../bin//brimlet", all),
              "/home/ana/.local/bin/brimlet")
        << "the running program itself is never offered, however its path is written";
    // The one copy that exists is the running program once "/./" is resolved, so there is nothing
    // to offer.
    EXPECT_FALSE(ConnectCardText::installedCopy(candidates, "/home/ana/.local/bin/./brimlet", onlyHome));
    EXPECT_FALSE(ConnectCardText::installedCopy(candidates, "/opt/dev/brimlet", none));
}

TEST(MessageFieldText, statusCaptionsFollowTextTargetPinAndCopy)
{
    const auto target = session("s1", AgentState::working);
    using S = MessageFieldText::Status;
    struct Case {
        const char* name;
        std::string text;
        std::optional<AgentSession> target;
        bool pinned;
        bool copied;
        S status;
    };
    // Status holds the caption, then flags for a pinned session that has gone, text that is too
    // long, and a fresh copy. Empty text clears the status even with a target, and a copy replaces
    // the caption. Length is measured after trimming: 4001 is too long, 4000 is not.
    const Case cases[] = {
        {"empty", "", target, false, false, S{}},
        {"typing", "oi", target, true, false, S{"Para loja", false, false, false}},
        {"just copied", "oi", target, true, true, S{std::nullopt, false, false, true}},
        {"pinned session gone", "oi", std::nullopt, true, false, S{std::nullopt, true, false, false}},
        {"no target, not pinned", "oi", std::nullopt, false, false, S{}},
        {"too long", "  " + std::string(4001, 'a') + "\n", target, true, false, S{"Para loja", false, true, false}},
        {"exactly the limit", std::string(4000, 'a'), target, true, false, S{"Para loja", false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageFieldText::status(c.text, c.target, c.pinned, c.copied), c.status);
    }
}

TEST(MessageFieldText, placeholderHelpCommandAndFolder)
{
    const auto target = session("s1", AgentState::working);
    EXPECT_EQ(MessageFieldText::placeholder(true, target), "Tarefa para o novo agente");
    EXPECT_EQ(MessageFieldText::placeholder(false, target), "Escreva para loja…");
    EXPECT_EQ(MessageFieldText::placeholder(false, std::nullopt), "Escreva para a sessão…");
    // The first argument tells whether there is a target, the second whether there is text.
    EXPECT_EQ(MessageFieldText::sendHelp(false, true), "Escolha uma sessão para mandar o texto");
    EXPECT_EQ(MessageFieldText::sendHelp(true, true),
              "Copia o texto e abre o terminal da sessão; lá, cole com Ctrl+Shift+V");
    EXPECT_EQ(MessageFieldText::sendHelp(true, false), "Escreva o texto primeiro");
    EXPECT_EQ(MessageFieldText::commandLine(std::nullopt), "Escreva a tarefa para ver o comando.");
    EXPECT_EQ(MessageFieldText::commandLine("cd '/a' && claude 'x'"), "cd '/a' && claude 'x'");
    // The trailing slash must be skipped to find "loja"; the help keeps the path exactly as given.
    EXPECT_EQ(MessageFieldText::folderLabel("/home/ana/loja/"), "loja");
    EXPECT_EQ(MessageFieldText::folderHelp("/home/ana/loja/"), "/home/ana/loja/");
    EXPECT_EQ(MessageFieldText::folderLabel(std::nullopt), "Escolher pasta…");
}
