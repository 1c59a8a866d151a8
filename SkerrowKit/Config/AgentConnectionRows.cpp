#include "SkerrowKit/Config/AgentConnectionRows.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::AgentConnectionRows {
namespace {

using Control = ConnectionControl;
using State = ConnectionState;

constexpr std::string_view backupNote =
    "Antes de gravar, o Brimlet guarda um backup ao lado do arquivo. O resto do arquivo não muda e dá para "
    "desconectar depois.";

struct Texts {
    std::string_view name;
    std::string_view connected;
    std::string_view other;
};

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
        return {"Gemini CLI",
                "Conectado: hooks em ~/.gemini/settings.json. A ilha mostra as sessões; nada é aprovado por aqui. "
                "Desconectar tira só os do Brimlet.",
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
                "aqui. Desconectar apaga só esse arquivo.",
                "Grava ~/.config/opencode/plugins/brimlet.js para ver as sessões do OpenCode na ilha. Só a pasta, "
                "o id da sessão e o comando ou arquivo chegam ao Brimlet."};
    }
    return {};
}

AgentConnectionRow claudeRow(State state, std::string_view error, bool canInstall)
{
    const Texts t = texts(ConnectableAgent::claudeCode);
    const bool installed = state == State::connected || state == State::outdated;
    AgentConnectionRow row{ConnectableAgent::claudeCode, L(t.name), {}, {}, canInstall};
    row.help = !error.empty() ? std::string(error) : L(installed ? t.connected : t.other);
    if (!error.empty()) row.controls.push_back(Control::error);
    if (installed) {
        if (state == State::outdated && canInstall) row.controls.push_back(Control::update);
        row.controls.push_back(Control::disconnect);
    } else {
        row.controls.push_back(Control::connect);
    }
    return row;
}

std::vector<Control> controls(ConnectableAgent agent, State state)
{
    const bool ownFile = agent == ConnectableAgent::copilot || agent == ConnectableAgent::cursor ||
                         agent == ConnectableAgent::openCode;
    switch (state) {
    case State::notConnected: return {Control::connect};
    case State::connected:
    case State::disabledInAgent: return {Control::disconnect};
    case State::outdated:
        if (ownFile) return {Control::reconnect, Control::disconnect};
        return {Control::reconnect};
    case State::taken: return {Control::taken};
    case State::manual: return {Control::manual};
    }
    return {};
}

}  // namespace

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
    case Control::disconnect: return "disconnect";
    case Control::taken: return "taken";
    case Control::manual: return "manual";
    }
    return {};
}

AgentConnectionRow row(ConnectableAgent agent, ConnectionState state, std::string_view error, bool canInstall)
{
    if (agent == ConnectableAgent::claudeCode) return claudeRow(state, error, canInstall);
    const Texts t = texts(agent);
    AgentConnectionRow row{agent, L(t.name), {}, controls(agent, state), canInstall};
    if (agent == ConnectableAgent::gemini && state == State::disabledInAgent) {
        // Gemini's own switch explains the row better than any error of ours.
        row.help = L("Os hooks estão desligados no próprio Gemini (hooksConfig no settings.json); as sessões não "
                     "chegam à ilha.");
    } else if (!error.empty()) {
        row.help = std::string(error);
    } else {
        row.help = L(state == State::connected ? t.connected : t.other);
    }
    return row;
}

void noteTrustedFoldersOnly(AgentConnectionRow& row)
{
    row.help += " " + L("O Gemini só roda hooks nas pastas que você marcou como confiáveis; as sessões das outras "
                        "não chegam à ilha.");
}

ConnectionPreview preview(ConnectableAgent agent)
{
    switch (agent) {
    case ConnectableAgent::claudeCode: return {L("Isto será acrescentado ao ~/.claude/settings.json"), L(backupNote)};
    case ConnectableAgent::codex: return {L("Isto será acrescentado ao ~/.codex/config.toml"), L(backupNote)};
    case ConnectableAgent::gemini: return {L("Isto será acrescentado ao ~/.gemini/settings.json"), L(backupNote)};
    case ConnectableAgent::copilot:
        return {L("Isto será gravado em ~/.copilot/hooks/brimlet.json"),
                L("Arquivo novo, só do Brimlet: nenhum outro arquivo do Copilot muda. Desconectar apaga só ele.")};
    case ConnectableAgent::cursor: return {L("Isto será acrescentado ao ~/.cursor/hooks.json"), L(backupNote)};
    case ConnectableAgent::openCode:
        return {L("Isto será gravado em ~/.config/opencode/plugins/brimlet.js"),
                L("Arquivo novo, só do Brimlet. Numa pasta do OpenCode ainda sem pacotes, também uma pasta "
                  "node_modules vazia e um package-lock.json, para o OpenCode não tentar instalar o seu pacote de "
                  "plugins a cada início. Desconectar apaga o que o Brimlet criou.")};
    }
    return {};
}

}  // namespace skerrow::AgentConnectionRows
