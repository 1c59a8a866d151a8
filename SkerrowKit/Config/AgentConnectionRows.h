#pragma once

#include "SkerrowKit/Agents/HookTarget.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The coding agents the settings connect, in the order of their rows.
enum class ConnectableAgent { claudeCode, codex, gemini, copilot, cursor, openCode };

/// What an agent's settings hold of ours, as its row tells it.
enum class ConnectionState {
    notConnected,
    connected,
    /// Ours, written for another helper.
    outdated,
    /// Another program holds the only slot ("Você já usa outro").
    taken,
    /// A file we do not edit, or one that is not ours ("Conecte à mão").
    manual,
    /// Connected, but the agent's own switch turns its hooks off.
    disabledInAgent,
};

/// One control of a connection row, in the row's order.
enum class ConnectionControl { error, connect, reconnect, update, repoint, disconnect, taken, manual };

/// A connection row of the Agents page: its label and the controls its state offers.
struct AgentConnectionRow {
    ConnectableAgent agent = ConnectableAgent::claudeCode;
    std::string name;
    std::string help;
    std::vector<ConnectionControl> controls;
    /// "Conectar", "Reconectar", "Atualizar" and "Apontar para este" can work: the helper is there.
    bool installEnabled = false;

    bool operator==(const AgentConnectionRow&) const = default;
};

/// What the preview sheet of a connection shows before anything is written.
struct ConnectionPreview {
    std::string title;
    std::string note;
    /// The sheet's button.
    std::string button;
    bool operator==(const ConnectionPreview&) const = default;
};

namespace AgentConnectionRows {

inline constexpr std::array<ConnectableAgent, 6> allAgents = {
    ConnectableAgent::claudeCode, ConnectableAgent::codex,  ConnectableAgent::gemini,
    ConnectableAgent::copilot,    ConnectableAgent::cursor, ConnectableAgent::openCode,
};

std::string_view rawValue(ConnectableAgent agent);
std::optional<ConnectableAgent> fromRawValue(std::string_view raw);
std::string_view rawValue(ConnectionControl control);

/// The row of an agent. `error` is the service's last error (empty for none); Claude Code knows only
/// not connected, connected and outdated. Outdated hooks that run `elsewhere`, another program than this one,
/// say so and offer to point them at this program.
AgentConnectionRow row(ConnectableAgent agent, ConnectionState state, std::string_view error, bool canInstall,
                       const std::optional<OtherHelper>& elsewhere = std::nullopt);

/// A connected Gemini row when Gemini's folder trust is on: the help says that the sessions of other folders do
/// not reach the island.
void noteTrustedFoldersOnly(AgentConnectionRow& row);

/// A row that cannot connect because the agent's folder (`folder`, as the user finds it) is not there: the help
/// says the agent is not installed or has never run, and that connecting works once the folder is there.
void noteAgentFolderMissing(AgentConnectionRow& row, std::string_view folder);

/// A Gemini row whose settings file holds comments, which a rewrite would drop, so the page writes nothing to it:
/// hooks put in by hand are taken out (or pointed at this program, from `elsewhere`) by hand too, and any other
/// state says why there is nothing to press. Before the notes that add to a connected row's help.
void noteComments(AgentConnectionRow& row, ConnectionState state, const std::optional<OtherHelper>& elsewhere);

/// The headline, note and button of the agent's preview sheet; `repointing` when the sheet writes our hooks anew
/// for this program in place of those for another; `wholeFile` when it shows the whole file as the write lays it
/// out anew, for a file laid out otherwise.
ConnectionPreview preview(ConnectableAgent agent, bool repointing = false, bool wholeFile = false);

}  // namespace AgentConnectionRows
}  // namespace skerrow
