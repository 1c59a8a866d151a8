#pragma once

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/SessionBoard.h"
#include "SkerrowKit/Support/Date.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The view-only bridge to Claude Code sessions on a remote Linux server: the user forwards a Unix socket of the
/// server to a second local socket over SSH, and a small script there copies each hook payload through it. Every
/// payload becomes a sanitised event of a "vps:" session kept on a board of its own; nothing is ever answered, so
/// a remote host can approve nothing here.
namespace VPSBridge {

/// Bool preference: the bridge's socket is open.
inline constexpr std::string_view enabledKey = "vpsBridgeEnabled";
/// Text preferences: the SSH destination ("host" or "user@host") and the absolute home folder on the server.
inline constexpr std::string_view hostKey = "vpsBridgeHost";
inline constexpr std::string_view homeKey = "vpsBridgeHome";
/// The local socket, in the folder of the hook socket.
inline constexpr std::string_view socketName = "vps.sock";
/// The forwarded socket on the server, relative to the remote home.
inline constexpr std::string_view remoteSocketPath = ".brimlet/hook.sock";
inline constexpr std::string_view idPrefix = "vps:";
inline constexpr std::size_t maxMessage = 65536;
inline constexpr std::size_t maxSessions = 20;
/// The remote host that remote-bridge sessions are published with.
inline constexpr std::string_view remoteHost = "VPS";

/// The sanitised event of one forwarded payload; nothing when it is refused.
std::optional<AgentHookEvent> event(std::string_view payload);
/// Folds a "vps:" event into the remote board, first making room for a new session when it is full; any other
/// event is ignored.
void apply(const AgentHookEvent& event, SessionBoard& board, Date now);

bool isValidHost(std::string_view host);
bool isValidHome(std::string_view home);
bool isValidSessionID(std::string_view id);

/// The tunnel's argument list; nothing when an input is refused.
std::optional<std::vector<std::string>> sshArguments(std::string_view host, std::string_view remoteHome,
                                                     std::string_view localSocket);
/// Each argument single-quoted, joined by blanks.
std::string shellCommand(const std::vector<std::string>& arguments);
/// The line the user runs: the clean-up of an old remote socket, then the tunnel; nothing when refused.
std::optional<std::string> tunnelCommand(std::string_view host, std::string_view remoteHome,
                                         std::string_view localSocket);

/// The hook script to save as "~/.brimlet/brimlet-hook" on the server.
const std::string& linuxScript();
/// The hooks block for the server's Claude Code settings.
std::string hooksJSON();

}  // namespace VPSBridge
}  // namespace skerrow
