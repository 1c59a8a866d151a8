/*
 * Works out what a connection row shows for an agent: name, help and buttons, chosen from the
 * state, an error text and the other helper its hooks may call. row builds the base, with
 * claudeRow as a separate path, and the note functions then amend a finished row. Their order
 * matters, as some replace the help and others append to it: noteComments has to run before
 * noteTrustedFoldersOnly, or it misses the text it compares with or overwrites the added sentence.
 * preview is independent and words the step before hooks are written.
 */
#include "SkerrowKit/Config/AgentConnectionRows.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

namespace skerrow::AgentConnectionRows {
namespace {

using Control = ConnectionControl;
using State = ConnectionState;

// Fits files shared with the agent's own settings. Agents for which isWhollyOurs holds get other
// wording in preview, since no backup is made for them.
constexpr std::string_view backupNote =
    "Antes de gravar, o Brimlet guarda um backup ao lado do arquivo. O resto do arquivo não muda e dá para "
    "desconectar depois.";

/// Gemini's connected row, and the same without the button it names.
constexpr std::string_view geminiConnected =
    "Conectado: hooks em ~/.gemini/settings.json. A ilha mostra as sessões; nada é aprovado por aqui. Desconectar "
    "tira só os do Brimlet.";
// noteComments puts this in place of geminiConnected after comparing the row's help with that
// text, so row has to keep showing geminiConnected unchanged for the swap to happen.
constexpr std::string_view geminiConnectedByHand =
    "Conectado: hooks em ~/.gemini/settings.json. A ilha mostra as sessões; nada é aprovado por aqui.";

// Used when the preview shows the complete file, where the promise in backupNote that the rest
// stays unchanged would not hold.
constexpr std::string_view rewriteNote =
    "O Brimlet grava o arquivo inteiro de novo, com as chaves em ordem alfabética e um valor por linha: abaixo, ele "
    "todo como vai ficar. Antes de gravar, guarda um backup do arquivo como está agora, ao lado dele, e dá para "
    "desconectar depois.";

// Untranslated text: callers pass each field through L. In row, connected is for the connected
// state alone and other serves the remaining states, while claudeRow shows connected for outdated
// hooks too.
struct Texts {
    std::string_view name;
    std::string_view connected;
    std::string_view other;
};

/// The agent's file that holds our hooks, as the user finds it.
std::string_view place(ConnectableAgent agent)
{
    switch (agent) {
    case ConnectableAgent::claudeCode: return "~/.claude/settings.json";
    case ConnectableAgent::codex: return "~/.codex/config.toml";
    case ConnectableAgent::gemini: return "~/.gemini/settings.json";
    case ConnectableAgent::copilot: return "~/.copilot/hooks/brimlet.json";
    case ConnectableAgent::cursor: return "~/.cursor/hooks.json";
    case ConnectableAgent::openCode: return "~/.config/opencode/plugins/brimlet.js";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new agent lacks its line.
    return {};
}

/// The file is wholly ours: it is written anew, with no backup of what it held.
bool isWhollyOurs(ConnectableAgent agent)
{
    return agent == ConnectableAgent::copilot || agent == ConnectableAgent::openCode;
}

std::string otherProgram(ConnectableAgent agent, const OtherHelper& other)
{
    // The blanks are filled in order: the hooks file, the program the hooks call now, and this
    // program.
    return L("Os hooks em %@ chamam outro programa, %@, e não este Brimlet, em %@.", place(agent), other.named,
             other.here);
}

std::string elsewhereHelp(ConnectableAgent agent, const OtherHelper& other)
{
    // Makes the same split as preview, so the row and the preview agree on whether a backup is
    // made.
    const std::string rewrite = isWhollyOurs(agent)
                                    ? L("\"Apontar para este\" grava o arquivo do Brimlet de novo.")
                                    : L("\"Apontar para este\" regrava só os do Brimlet, com backup antes.");
    return otherProgram(agent, other) + " " + rewrite;
}

Texts texts(ConnectableAgent agent)
{
    switch (agent) {
    case ConnectableAgent::claudeCode:
        return {"Claude Code", "Conectado: hooks em ~/.claude/settings.json. Desconectar tira só os do Brimlet.",
                "Liga hooks em ~/.claude/settings.json (com backup) para ver e aprovar sessões."};
    case ConnectableAgent::codex:
        return {"Codex",
                "Conectado: notify em ~/.codex/config.toml. A ilha avisa quando um turno termina. Desconectar tira "
                "só essa linha.",
                "Grava o notify em ~/.codex/config.toml (com backup) para avisar na ilha quando o Codex termina. Só "
                "a pasta e o id da conversa chegam ao Brimlet."};
    case ConnectableAgent::gemini:
        return {"Gemini CLI", geminiConnected,
                "Liga hooks em ~/.gemini/settings.json (com backup) para ver as sessões do Gemini na ilha. Só a "
                "pasta, o id da sessão e o comando de shell chegam ao Brimlet."};
    case ConnectableAgent::copilot:
        return {"Copilot CLI",
                "Conectado: ~/.copilot/hooks/brimlet.json. A ilha mostra as sessões; nada é aprovado por aqui. "
                "Desconectar apaga só esse arquivo.",
                "Grava ~/.copilot/hooks/brimlet.json para ver as sessões do Copilot CLI na ilha. Só a pasta, o id "
                "da sessão e o comando ou arquivo chegam ao Brimlet."};
    case ConnectableAgent::cursor:
        return {"Cursor CLI",
                "Conectado: hooks em ~/.cursor/hooks.json. A ilha mostra as sessões; nada é aprovado por aqui. "
                "Desconectar tira só os do Brimlet.",
                "Liga hooks em ~/.cursor/hooks.json (com backup) para ver as sessões do Cursor CLI na ilha. Só a "
                "pasta, o id da sessão e o comando ou arquivo chegam ao Brimlet."};
    case ConnectableAgent::openCode:
        return {"OpenCode",
                "Conectado: ~/.config/opencode/plugins/brimlet.js. A ilha mostra as sessões; nada é aprovado por "
                "aqui. Desconectar apaga esse arquivo e devolve a pasta do OpenCode como estava.",
                "Grava ~/.config/opencode/plugins/brimlet.js para ver as sessões do OpenCode na ilha. Só a pasta, "
                "o id da sessão e o comando ou arquivo chegam ao Brimlet."};
    }
    return {};
}

AgentConnectionRow claudeRow(State state, std::string_view error, bool canInstall,
                             const std::optional<OtherHelper>& elsewhere)
{
    const Texts t = texts(ConnectableAgent::claudeCode);
    const bool installed = state == State::connected || state == State::outdated;
    // Another helper counts only while the state is outdated; in any other state elsewhere is
    // ignored.
    const bool moved = state == State::outdated && elsewhere;
    AgentConnectionRow row{ConnectableAgent::claudeCode, L(t.name), {}, {}, canInstall};
    // An error wins over the moved text, and that over the plain state text. Outdated hooks
    // without another helper read as connected here, because they are still installed.
    row.help = !error.empty() ? std::string(error)
               : moved        ? elsewhereHelp(ConnectableAgent::claudeCode, *elsewhere)
                              : L(installed ? t.connected : t.other);
    // Goes in before the other controls, so it heads the list. The buttons that follow still
    // depend on the state, so an error doesn't take away the way to connect or disconnect.
    if (!error.empty()) row.controls.push_back(Control::error);
    if (installed) {
        // Without canInstall an outdated row offers disconnect alone, as both update and repoint
        // need to write hooks.
        if (state == State::outdated && canInstall) row.controls.push_back(moved ? Control::repoint : Control::update);
        row.controls.push_back(Control::disconnect);
    } else {
        row.controls.push_back(Control::connect);
    }
    return row;
}

std::vector<Control> controls(ConnectableAgent agent, State state, bool moved)
{
    // Wider than isWhollyOurs: Cursor is included although its hooks file is shared and gets a
    // backup. The set decides one thing, whether an outdated row also offers disconnect, so the
    // two lists can't be merged.
    const bool ownFile = agent == ConnectableAgent::copilot || agent == ConnectableAgent::cursor ||
                         agent == ConnectableAgent::openCode;
    switch (state) {
    case State::notConnected: return {Control::connect};
    case State::connected:
    // Hooks switched off inside the agent are still in its file, so the row offers their removal,
    // just as when connected.
    case State::disabledInAgent: return {Control::disconnect};
    case State::outdated: {
        // An outdated Cursor row whose hooks call another program gets repoint and disconnect; an
        // outdated Gemini row with no other helper gets reconnect alone.
        const Control rewrite = moved ? Control::repoint : Control::reconnect;
        if (ownFile) return {rewrite, Control::disconnect};
        return {rewrite};
    }
    case State::taken: return {Control::taken};
    case State::manual: return {Control::manual};
    }
    return {};
}

}  // namespace

// Each agent has its own string, which lets fromRawValue turn it back into the same agent.
// Changing one makes fromRawValue reject the old spelling.
std::string_view rawValue(ConnectableAgent agent)
{
    switch (agent) {
    case ConnectableAgent::claudeCode: return "claudeCode";
    case ConnectableAgent::codex: return "codex";
    case ConnectableAgent::gemini: return "gemini";
    case ConnectableAgent::copilot: return "copilot";
    case ConnectableAgent::cursor: return "cursor";
    case ConnectableAgent::openCode: return "openCode";
    }
    return {};
}

std::optional<ConnectableAgent> fromRawValue(std::string_view raw)
{
    // Searches through rawValue instead of keeping a second table, so the two directions can't
    // drift apart. An agent has to be in allAgents to be found, and unknown text gives nothing.
    for (ConnectableAgent agent : allAgents) {
        if (rawValue(agent) == raw) return agent;
    }
    return std::nullopt;
}

std::string_view rawValue(ConnectionControl control)
{
    switch (control) {
    case Control::error: return "error";
    case Control::connect: return "connect";
    case Control::reconnect: return "reconnect";
    case Control::update: return "update";
    case Control::repoint: return "repoint";
    case Control::disconnect: return "disconnect";
    case Control::taken: return "taken";
    case Control::manual: return "manual";
    }
    return {};
}

AgentConnectionRow row(ConnectableAgent agent, ConnectionState state, std::string_view error, bool canInstall,
                       const std::optional<OtherHelper>& elsewhere)
{
    if (agent == ConnectableAgent::claudeCode) return claudeRow(state, error, canInstall, elsewhere);
    const Texts t = texts(agent);
    const bool moved = state == State::outdated && elsewhere;
    // An error changes the help alone here: no error control is added, unlike in claudeRow, and
    // the buttons follow from the state.
    AgentConnectionRow row{agent, L(t.name), {}, controls(agent, state, moved), canInstall};
    if (agent == ConnectableAgent::gemini && state == State::disabledInAgent) {
        // Gemini's own switch explains the row better than any error of ours.
        row.help = L("Os hooks estão desligados no próprio Gemini (hooksConfig no settings.json); as sessões não "
                     "chegam à ilha.");
    } else if (!error.empty()) {
        row.help = std::string(error);
    } else if (moved) {
        row.help = elsewhereHelp(agent, *elsewhere);
    } else {
        // Outdated hooks with no other helper show the same text as an unconnected agent, as do
        // the taken and manual states. Only the buttons tell these rows apart.
        row.help = L(state == State::connected ? t.connected : t.other);
    }
    return row;
}

void noteTrustedFoldersOnly(AgentConnectionRow& row)
{
    // Appends, so it belongs after any step that replaces the help. Calling it twice would repeat
    // the sentence.
    row.help += " " + L("O Gemini só roda hooks nas pastas que você marcou como confiáveis; as sessões das outras "
                        "não chegam à ilha.");
}

void noteAgentFolderMissing(AgentConnectionRow& row, std::string_view folder)
{
    // The new help speaks of connecting, so it is meant for rows with one of these buttons. A row
    // offering only disconnect, taken or manual keeps its text.
    const bool writes = std::any_of(row.controls.begin(), row.controls.end(), [](Control control) {
        return control == Control::connect || control == Control::reconnect || control == Control::repoint;
    });
    if (!writes) return;
    // Replaces the help entirely, including an error shown there, but leaves the buttons as they
    // were.
    row.help = L("%@ não está instalado ou nunca rodou aqui: falta a pasta %@. \"Conectar\" funciona assim que ela "
                 "existir.",
                 row.name, folder);
}

// The wording is about Gemini's settings.json throughout and the agent isn't checked, so the
// caller must pass a Gemini row, with the same state and elsewhere that row was built from.
void noteComments(AgentConnectionRow& row, ConnectionState state, const std::optional<OtherHelper>& elsewhere)
{
    switch (state) {
    case State::connected:
        // Nothing here takes them out: the row names no button.
        if (row.help == L(geminiConnected)) row.help = L(geminiConnectedByHand);
        // Connected rows also need the button removed and the sentence added below.
        [[fallthrough]];
    case State::disabledInAgent:
        // Disconnecting would write the file again and lose its comments, so the button goes and
        // the appended sentence explains how to do it by hand.
        std::erase(row.controls, Control::disconnect);
        row.help += " " + L("O settings.json tem comentários, que gravar o arquivo apagaria: para desconectar, tire "
                            "os hooks do Brimlet à mão.");
        return;
    case State::outdated:
        // Gemini runs the hooks there; only pointing them at this program is left to the hand.
        row.controls.clear();
        // Starts the help afresh instead of appending, so an error set by row is dropped. The
        // first sentence names the other program when one is known and otherwise speaks of another
        // version.
        row.help = (elsewhere ? otherProgram(ConnectableAgent::gemini, *elsewhere)
                              : L("Os hooks do Brimlet em ~/.gemini/settings.json são de outra versão.")) +
                   " " +
                   L("O settings.json tem comentários, que gravar o arquivo apagaria: para trocá-los pelos deste "
                     "Brimlet, edite-os à mão.");
        return;
    case State::notConnected:
    case State::taken:
    case State::manual: break;
    }
    // Only the unconnected, taken and manual states get here. Their help is replaced and their
    // buttons stay as row chose them.
    row.help = L("O settings.json do Gemini tem comentários, e gravar o arquivo os apagaria: tire os comentários "
                 "para conectar por aqui, ou adicione os hooks à mão.");
}

ConnectionPreview preview(ConnectableAgent agent, bool repointing, bool wholeFile)
{
    // Set before the branches because the button follows repointing alone. Repointing with
    // wholeFile set shows the whole-file title and note, yet the button still reads "Apontar para
    // este".
    const std::string button = L(repointing ? "Apontar para este" : "Conectar");
    // Checked ahead of repointing, since a full rewrite affects more than the hooks and its note
    // has to say so.
    if (wholeFile) return {L("Assim ficará o %@", place(agent)), L(rewriteNote), button};
    if (repointing) {
        return {L("Isto substituirá os hooks do Brimlet em %@", place(agent)),
                isWhollyOurs(agent) ? L("O arquivo é só do Brimlet e é gravado de novo, agora chamando este programa.")
                                    : L(backupNote),
                button};
    }
    // What remains is a first connection. Titles say the text is added where the file is shared,
    // and that it is written where the file is wholly ours; the latter carry their own note in
    // place of backupNote.
    switch (agent) {
    case ConnectableAgent::claudeCode:
        return {L("Isto será acrescentado ao ~/.claude/settings.json"), L(backupNote), button};
    case ConnectableAgent::codex: return {L("Isto será acrescentado ao ~/.codex/config.toml"), L(backupNote), button};
    case ConnectableAgent::gemini:
        return {L("Isto será acrescentado ao ~/.gemini/settings.json"), L(backupNote), button};
    case ConnectableAgent::copilot:
        return {L("Isto será gravado em ~/.copilot/hooks/brimlet.json"),
                L("Arquivo novo, só do Brimlet: nenhum outro arquivo do Copilot muda. Desconectar apaga só ele."),
                button};
    case ConnectableAgent::cursor: return {L("Isto será acrescentado ao ~/.cursor/hooks.json"), L(backupNote), button};
    case ConnectableAgent::openCode:
        return {L("Isto será gravado em ~/.config/opencode/plugins/brimlet.js"),
                L("Arquivo novo, só do Brimlet. Para o OpenCode não tentar instalar o seu pacote de plugins a cada "
                  "início, a pasta dele também ganha o que faltar: uma pasta node_modules vazia e esse pacote na "
                  "lista do package-lock.json (o de antes fica num backup ao lado). Desconectar devolve a pasta como "
                  "estava."),
                button};
    }
    return {};
}

}  // namespace skerrow::AgentConnectionRows
