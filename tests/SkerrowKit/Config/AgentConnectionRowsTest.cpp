/*
 * Checks how an agent, a connection state, an error text, a flag for the helper's presence and an
 * optional OtherHelper become a row of controls and one help text. Most tests pass those inputs to
 * row(), flatten the controls with describe() and compare the result with literal expectations, so
 * the order of the controls counts as well as their presence. The confirmation sheet from
 * preview() is checked next to the row that leads to it. Gemini files with comments take a second
 * step: noteComments() changes a row that row() has already built.
 */
#include "SkerrowKit/Config/AgentConnectionRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace skerrow;
using Agent = ConnectableAgent;
using State = ConnectionState;
using C = ConnectionControl;

namespace {

// Joins the raw names with single spaces, in list order, so a whole set of controls compares as
// one string: update followed by disconnect gives "update disconnect". An empty list gives "",
// which is how the tests below state that a row offers no control.
std::string describe(const std::vector<C>& controls)
{
    std::string out;
    for (C control : controls)
        out += std::string(out.empty() ? "" : " ") + std::string(AgentConnectionRows::rawValue(control));
    return out;
}

}  // namespace

TEST(AgentConnectionRows, eachStateOffersItsControls)
{
    // The controls field holds what describe() must return, so both the order and the spelling of
    // the raw names matter here.
    struct Case {
        Agent agent;
        State state;
        const char* controls;
    };
    // The agents differ most in the outdated state: Claude Code offers update and disconnect,
    // Codex and Gemini offer reconnect alone, and the remaining three offer reconnect and
    // disconnect. Codex is the agent shown here with the taken state, where another control stands
    // in for connect.
    const Case cases[] = {
        {Agent::claudeCode, State::notConnected, "connect"},
        {Agent::claudeCode, State::connected, "disconnect"},
        {Agent::claudeCode, State::outdated, "update disconnect"},
        {Agent::codex, State::notConnected, "connect"},
        {Agent::codex, State::connected, "disconnect"},
        {Agent::codex, State::outdated, "reconnect"},
        {Agent::codex, State::taken, "taken"},
        {Agent::codex, State::manual, "manual"},
        {Agent::gemini, State::outdated, "reconnect"},
        {Agent::gemini, State::manual, "manual"},
        {Agent::gemini, State::disabledInAgent, "disconnect"},
        {Agent::copilot, State::outdated, "reconnect disconnect"},
        {Agent::copilot, State::manual, "manual"},
        {Agent::cursor, State::outdated, "reconnect disconnect"},
        {Agent::openCode, State::outdated, "reconnect disconnect"},
        {Agent::openCode, State::connected, "disconnect"},
    };
    for (const Case& c : cases) {
        // An agent appears in several cases, so the trace adds the expected controls; the two
        // together single out one case when a check fails.
        SCOPED_TRACE(std::string(AgentConnectionRows::rawValue(c.agent)) + " " + c.controls);
        // The empty third argument means that no error is pending, and true says the helper is
        // present. With an error the controls can change, as the Claude Code case in
        // theHelpTellsTheErrorFirst shows.
        EXPECT_EQ(describe(AgentConnectionRows::row(c.agent, c.state, "", true).controls), c.controls);
    }
}

TEST(AgentConnectionRows, withoutTheHelperNothingThatWritesIsOffered)
{
    // The same state gives "update disconnect" when the helper is present. Passing false removes
    // update but leaves disconnect, so a user can still take the hooks out.
    const auto claude = AgentConnectionRows::row(Agent::claudeCode, State::outdated, "", false);
    EXPECT_EQ(describe(claude.controls), "disconnect") << "no update without the helper";
    EXPECT_FALSE(claude.installEnabled);
    // Running through allAgents extends the rule to an agent added there later: for a row that is
    // not connected, installEnabled follows the helper flag, false without it and true with it.
    for (Agent agent : AgentConnectionRows::allAgents) {
        SCOPED_TRACE(std::string(AgentConnectionRows::rawValue(agent)));
        EXPECT_FALSE(AgentConnectionRows::row(agent, State::notConnected, "", false).installEnabled);
        EXPECT_TRUE(AgentConnectionRows::row(agent, State::notConnected, "", true).installEnabled);
    }
}

TEST(AgentConnectionRows, theHelpTellsTheErrorFirst)
{
    // The error text must come back unchanged as the help, replacing the usual sentence rather
    // than being added to it.
    const std::string failure = "Não deu para gravar o config.toml do Codex. Nada foi alterado.";
    const auto codex = AgentConnectionRows::row(Agent::codex, State::notConnected, failure, true);
    EXPECT_EQ(codex.help, failure);
    EXPECT_EQ(AgentConnectionRows::row(Agent::codex, State::connected, "", true).help,
              "Conectado: notify em ~/.codex/config.toml. A ilha avisa quando um turno termina. Desconectar tira só "
              "essa linha.");
    // A taken notify line has no help of its own; the row explains it with the text of the
    // unconnected state, and the taken control marks the difference.
    EXPECT_EQ(AgentConnectionRows::row(Agent::codex, State::taken, "", true).help,
              AgentConnectionRows::row(Agent::codex, State::notConnected, "", true).help);

    // For Claude Code the error also shows among the controls: a connected row has "disconnect",
    // and a pending error puts "error" in front of it without removing the way out.
    const auto claude = AgentConnectionRows::row(Agent::claudeCode, State::connected, "Não deu para desligar.", true);
    EXPECT_EQ(describe(claude.controls), "error disconnect");
    EXPECT_EQ(claude.help, "Não deu para desligar.");
    // An outdated Claude Code row still says "Conectado", because hooks are in place; the update
    // control is what tells the user they are old. This holds when no other helper is passed.
    EXPECT_EQ(AgentConnectionRows::row(Agent::claudeCode, State::outdated, "", true).help,
              "Conectado: hooks em ~/.claude/settings.json. Desconectar tira só os do Brimlet.");
    EXPECT_EQ(AgentConnectionRows::row(Agent::claudeCode, State::notConnected, "", true).help,
              "Liga hooks em ~/.claude/settings.json (com backup) para ver e aprovar sessões.");

    // This is the exception to the error-first rule. While Gemini itself has hooks turned off, the
    // help explains that state and the error "um erro" is left out.
    const auto gemini = AgentConnectionRows::row(Agent::gemini, State::disabledInAgent, "um erro", true);
    EXPECT_EQ(gemini.help, "Os hooks estão desligados no próprio Gemini (hooksConfig no settings.json); as sessões "
                           "não chegam à ilha.")
        << "even with an error pending";
}

TEST(AgentConnectionRows, namesAndPreviews)
{
    // These names are paired with allAgents by index, so both lists must keep the same order;
    // moving an agent in one means moving it in the other.
    const std::vector<std::string> names = {"Claude Code", "Codex",      "Gemini CLI",
                                            "Copilot CLI", "Cursor CLI", "OpenCode"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Agent agent = AgentConnectionRows::allAgents[i];
        EXPECT_EQ(AgentConnectionRows::row(agent, State::notConnected, "", true).name, names[i]);
        // The raw value must survive the trip to text and back for each agent in the loop, or a
        // stored or passed name would no longer find its agent.
        EXPECT_EQ(AgentConnectionRows::fromRawValue(AgentConnectionRows::rawValue(agent)), agent);
    }
    // Matching is exact: "claude" is not accepted as a short form, and an unknown name yields
    // nullopt instead of some default agent.
    EXPECT_EQ(AgentConnectionRows::fromRawValue("claude"), std::nullopt);
    EXPECT_EQ(AgentConnectionRows::preview(Agent::copilot).title, "Isto será gravado em ~/.copilot/hooks/brimlet.json");
    EXPECT_EQ(AgentConnectionRows::preview(Agent::gemini).note, AgentConnectionRows::preview(Agent::codex).note);
    EXPECT_EQ(AgentConnectionRows::preview(Agent::claudeCode).title,
              "Isto será acrescentado ao ~/.claude/settings.json");
}

TEST(AgentConnectionRows, hooksThatRunAnotherProgramOfferToPointAtThisOne)
{
    // The first path is the program the installed hooks call (named), the second is the one they
    // could be pointed at (here). They differ in folder, so the help must show full paths to tell
    // them apart.
    const OtherHelper moved{"/home/ana/brimlet/build/ci/bin/brimlet-hook", "/usr/bin/brimlet-hook"};
    // The place must appear both in the row's help and at the end of the sheet's title, while
    // rewrite is the phrase that tells the user how much of that file gets written.
    struct Case {
        Agent agent;
        const char* controls;
        const char* place;
        const char* rewrite;
    };
    // Two phrases are expected because the files differ. Where the file is Brimlet's own, as with
    // Copilot and OpenCode, it is written anew; in a file that holds other settings, just
    // Brimlet's entries are rewritten. As in the plain outdated state, Codex and Gemini have no
    // disconnect here; repoint takes the place of update or reconnect.
    const Case cases[] = {
        {Agent::claudeCode, "repoint disconnect", "~/.claude/settings.json", "regrava só os do Brimlet"},
        {Agent::codex, "repoint", "~/.codex/config.toml", "regrava só os do Brimlet"},
        {Agent::gemini, "repoint", "~/.gemini/settings.json", "regrava só os do Brimlet"},
        {Agent::copilot, "repoint disconnect", "~/.copilot/hooks/brimlet.json", "grava o arquivo do Brimlet de novo"},
        {Agent::cursor, "repoint disconnect", "~/.cursor/hooks.json", "regrava só os do Brimlet"},
        {Agent::openCode, "repoint disconnect", "~/.config/opencode/plugins/brimlet.js",
         "grava o arquivo do Brimlet de novo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AgentConnectionRows::rawValue(c.agent)));
        const auto row = AgentConnectionRows::row(c.agent, State::outdated, "", true, moved);
        EXPECT_EQ(describe(row.controls), c.controls);
        EXPECT_NE(row.help.find(c.place), std::string::npos) << row.help;
        EXPECT_NE(row.help.find(moved.named), std::string::npos) << "names the program the hooks run";
        EXPECT_NE(row.help.find(moved.here), std::string::npos) << "names this program";
        EXPECT_NE(row.help.find(c.rewrite), std::string::npos) << row.help;

        // The second argument asks for the replacing variant of the sheet, which changes its title
        // and button. Leaving it out gives the ordinary sheet with "Conectar", checked right after
        // so that the two cannot be mixed up.
        const auto sheet = AgentConnectionRows::preview(c.agent, true);
        EXPECT_EQ(sheet.title, std::string("Isto substituirá os hooks do Brimlet em ") + c.place);
        EXPECT_EQ(sheet.button, "Apontar para este");
        EXPECT_EQ(AgentConnectionRows::preview(c.agent).button, "Conectar");

        // Only outdated hooks can run another program: a connected row names this one.
        EXPECT_EQ(AgentConnectionRows::row(c.agent, State::connected, "", true, moved),
                  AgentConnectionRows::row(c.agent, State::connected, "", true));
        // A failure still comes first.
        EXPECT_EQ(AgentConnectionRows::row(c.agent, State::outdated, "Não deu.", true, moved).help, "Não deu.");
    }
    EXPECT_EQ(AgentConnectionRows::preview(Agent::claudeCode, true).note,
              AgentConnectionRows::preview(Agent::claudeCode).note)
        << "a file the agent shares is backed up first";

    // Without a helper, repoint disappears just as update does, yet the help goes on naming the
    // program the hooks call, so the user can still see why the row is outdated.
    const auto withoutHelper = AgentConnectionRows::row(Agent::claudeCode, State::outdated, "", false, moved);
    EXPECT_EQ(describe(withoutHelper.controls), "disconnect") << "no helper here to point at";
    EXPECT_NE(withoutHelper.help.find(moved.named), std::string::npos);
}

// A Gemini file with comments is never written: its row offers nothing that writes, names no button, and says why.
TEST(AgentConnectionRows, aGeminiFileWithCommentsOffersNothingThatWrites)
{
    const OtherHelper moved{"/home/u/old/brimlet-hook", "/usr/bin/brimlet-hook"};
    // Only the start and the end of each help text are fixed, leaving the middle free to be
    // reworded. The state and elsewhere fields feed both row() and noteComments().
    const struct {
        State state;
        std::optional<OtherHelper> elsewhere;
        const char* controls;
        const char* begins;
        const char* ends;
    } cases[] = {
        {State::manual, std::nullopt, "manual", "O settings.json do Gemini tem comentários",
         "ou adicione os hooks à mão."},
        {State::connected, std::nullopt, "", "Conectado:", "para desconectar, tire os hooks do Brimlet à mão."},
        {State::disabledInAgent, std::nullopt, "", "Os hooks estão desligados no próprio Gemini",
         "para desconectar, tire os hooks do Brimlet à mão."},
        // Hooks by hand for another copy's helper: Gemini runs them, so the row says whose they are.
        {State::outdated, moved, "", "Os hooks em ~/.gemini/settings.json chamam outro programa, /home/u/old/",
         "edite-os à mão."},
        {State::outdated, std::nullopt, "", "Os hooks do Brimlet em ~/.gemini/settings.json são de outra versão.",
         "edite-os à mão."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begins);
        // The order matters: row() builds the ordinary row, then noteComments() edits it in place
        // and needs the same state and other helper to pick its text. For the outdated case with
        // moved, the controls go from "repoint" to none; for disabledInAgent they go from
        // "disconnect" to none, while "manual" stays.
        AgentConnectionRow row = AgentConnectionRows::row(Agent::gemini, c.state, "", true, c.elsewhere);
        AgentConnectionRows::noteComments(row, c.state, c.elsewhere);
        EXPECT_EQ(describe(row.controls), c.controls);
        EXPECT_NE(row.help.find("comentários"), std::string::npos) << row.help;
        EXPECT_TRUE(row.help.starts_with(c.begins)) << row.help;
        EXPECT_TRUE(row.help.ends_with(c.ends)) << row.help;
        // The search is case-sensitive on purpose: "Desconectar" is the button's name and must be
        // absent, whereas the lower-case "desconectar" is part of the advice to remove the hooks
        // by hand that two of the endings above require.
        EXPECT_EQ(row.help.find("Desconectar"), std::string::npos) << "no such button: " << row.help;
        EXPECT_EQ(row.help.find("Apontar"), std::string::npos) << row.help;
    }
}
