/*
 * Reduces hook payloads from a remote server to bounded events for a session board, and builds the
 * ssh commands, script and settings that bring them over. event checks the size and session id
 * first, then copies chosen fields into a fresh event, and apply folds that into the board.
 * tunnelCommand leans on sshArguments for its checks. Tunnel, clean-up and script all take the
 * socket path from remoteSocketPath, so they meet at the same file.
 */
#include "SkerrowKit/Agents/VPSBridge.h"

#include "SkerrowKit/Agents/GitPlace.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/ShellQuote.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace skerrow::VPSBridge {
namespace {

/// What the remote side may show: no control, format or unassigned scalars, at most 80 scalars.
std::string cleaned(std::string_view text)
{
    std::u32string scalars = TextUnits::scalars(GitPlace::clean(text));
    // Cutting whole scalars rather than bytes can't split a UTF-8 sequence.
    if (scalars.size() > 80) scalars.resize(80);
    return TextUnits::utf8(scalars);
}

std::optional<std::string> cleanedField(const std::optional<std::string>& text, std::size_t characters = 80)
{
    if (!text) return std::nullopt;
    // The 80-scalar cap comes first, so text whose characters span several scalars can end before
    // the character limit.
    return TextUnits::prefixCharacters(cleaned(*text), characters);
}

bool isASCIIAlphanumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool allOf(std::string_view text, std::string_view extra)
{
    return std::all_of(text.begin(), text.end(),
                       [extra](char c) { return isASCIIAlphanumeric(c) || extra.find(c) != std::string_view::npos; });
}

std::string remoteSocket(std::string_view home)
{
    // "/srv/app" and "/srv/app/" both lead to "/srv/app/.brimlet/hook.sock".
    if (home.ends_with('/')) home.remove_suffix(1);
    return std::string(home) + "/" + std::string(remoteSocketPath);
}

}  // namespace

std::optional<AgentHookEvent> event(std::string_view payload)
{
    if (payload.size() > maxMessage) return std::nullopt;
    const auto object = parseJSONObject(payload);
    if (!object) return std::nullopt;
    const auto id = object->find("session_id");
    // A bad id refuses the payload instead of being cleaned, since a changed id could fall
    // together with another session's.
    if (id == object->end() || !id->is_string() || !isValidSessionID(id->get_ref<const std::string&>())) {
        return std::nullopt;
    }
    const auto parsed = AgentHookEvent::parse(payload);
    if (!parsed) return std::nullopt;

    // Starts empty rather than from parsed, so a field reaches the board only if it is copied
    // below.
    AgentHookEvent event;
    event.kind = parsed->kind;
    // apply ignores events without this prefix.
    event.sessionID = std::string(idPrefix) + id->get<std::string>();
    const std::string folder = cleaned(lastPathComponent(parsed->cwd));
    // Just the last folder name is kept: "/srv/app" becomes "/vps/app", and a name that cleans to
    // nothing becomes "/vps/vps".
    event.cwd = "/vps/" + (folder.empty() ? std::string("vps") : folder);
    event.toolName = cleanedField(parsed->toolName, 60);
    event.message = cleanedField(parsed->message);
    event.toolUseID = cleanedField(parsed->toolUseID);
    event.agentType = cleanedField(parsed->agentType, 60);
    event.permissionMode = cleanedField(parsed->permissionMode, 40);
    event.notificationType = parsed->notificationType;
    event.agentID = cleanedField(parsed->agentID);
    event.launchedInBackground = parsed->launchedInBackground;
    return event;
}

void apply(const AgentHookEvent& event, SessionBoard& board, Date now)
{
    if (!event.sessionID.starts_with(idPrefix)) return;
    const auto& sessions = board.sessions();
    // Only an event that adds a session makes room: an ending one adds nothing.
    if (!sessions.contains(event.sessionID) && event.kind != AgentHookEvent::Kind::sessionEnd &&
        sessions.size() >= maxSessions) {
        // The least recently updated session goes. Equal times fall to the smaller id, which makes
        // the choice definite. The list can't be empty here, as it holds at least maxSessions.
        const auto oldest = std::min_element(sessions.begin(), sessions.end(), [](const auto& a, const auto& b) {
            if (a.second.updatedAt != b.second.updatedAt) return a.second.updatedAt < b.second.updatedAt;
            return a.first < b.first;
        });
        // The id is copied because the key belongs to the entry being removed.
        board.remove(std::string(oldest->first));
    }
    board.apply(event, now);
}

bool isValidSessionID(std::string_view id)
{
    if (id.empty() || id.size() > 80 || id == "." || id == "..") return false;
    // Single dots pass allOf, so a run of two needs its own test: "a.b" is valid, "a..b" is not.
    if (id.find("..") != std::string_view::npos) return false;
    return allOf(id, "._-");
}

bool isValidHost(std::string_view host)
{
    if (host.empty() || host.size() > 253 || host.starts_with('-')) return false;
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t at = host.find('@', start);
        pieces.push_back(host.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (pieces.size() > 2) return false;
    // "user@host" gives two pieces that must both pass. "@host" fails on its empty piece, and a
    // colon is refused, so no port fits here.
    return std::all_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
        return !piece.empty() && !piece.starts_with('-') && allOf(piece, ".-_");
    });
}

bool isValidHome(std::string_view home)
{
    if (!home.starts_with('/') || home.size() > 200) return false;
    if (home.find("..") != std::string_view::npos) return false;
    return allOf(home, "._/-");
}

std::optional<std::vector<std::string>> sshArguments(std::string_view host, std::string_view remoteHome,
                                                     std::string_view localSocket)
{
    if (!isValidHost(host) || !isValidHome(remoteHome)) return std::nullopt;
    // ssh splits the -R value at colons, so one inside the local path would shift where it ends.
    if (!localSocket.starts_with('/') || localSocket.find_first_of(":\n") != std::string_view::npos) {
        return std::nullopt;
    }
    // With ExitOnForwardFailure ssh quits if the remote socket can't be set up, rather than
    // staying connected without it. Three unanswered probes 15 seconds apart end a dead connection
    // after about 45 seconds. "--" keeps the host from being read as an option.
    return std::vector<std::string>{
        "ssh", "-N",
        "-o",  "ExitOnForwardFailure=yes",
        "-o",  "ServerAliveInterval=15",
        "-o",  "ServerAliveCountMax=3",
        "-R",  remoteSocket(remoteHome) + ":" + std::string(localSocket),
        "--",  std::string(host),
    };
}

std::string shellCommand(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const auto& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += singleQuoted(argument);
    }
    return line;
}

std::optional<std::string> tunnelCommand(std::string_view host, std::string_view remoteHome,
                                         std::string_view localSocket)
{
    const auto tunnel = sshArguments(host, remoteHome, localSocket);
    if (!tunnel) return std::nullopt;
    // A socket file left by an earlier tunnel can make the new forward fail. The path goes to the
    // remote shell unquoted, which works because isValidHome admits no blanks or shell characters.
    const std::vector<std::string> cleanUp = {"ssh", "--", std::string(host), "rm -f " + remoteSocket(remoteHome)};
    // The ";" starts the tunnel even when the clean-up fails.
    return shellCommand(cleanUp) + "; " + shellCommand(*tunnel);
}

const std::string& linuxScript()
{
    // Reads one byte more than the limit, so a payload of 65537 bytes shows itself as too long and
    // is dropped. The limit is written out here and must follow maxMessage. The Python text sits
    // inside shell single quotes, so it can't contain one. Errors are hidden and the script ends
    // with 0, so a missing tunnel doesn't show up as a failed hook.
    static const std::string script = std::string(R"(#!/bin/sh
# brimlet-hook: manda o evento do Claude Code pelo túnel SSH até o Brimlet no Mac. Só envia; nunca decide.
command -v python3 >/dev/null 2>&1 || { cat >/dev/null; exit 0; }
python3 -c '
import os, socket, sys
data = sys.stdin.buffer.read(65537)
path = os.path.expanduser("~/)") + std::string(remoteSocketPath) +
                                      R"(")
if not data or len(data) > 65536 or not os.path.exists(path):
    sys.exit(0)
try:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(1)
    s.connect(path)
    s.sendall(data)
    s.close()
except Exception:
    pass
' 2>/dev/null
exit 0
)";
    return script;
}

std::string hooksJSON()
{
    const nlohmann::json handler = {{"type", "command"}, {"command", "~/.brimlet/brimlet-hook"}};
    nlohmann::json hooks = nlohmann::json::object();
    for (const char* name :
         {"SessionStart", "UserPromptSubmit", "Notification", "Stop", "SubagentStop", "PreCompact", "SessionEnd"}) {
        hooks[name] = nlohmann::json::array({{{"hooks", nlohmann::json::array({handler})}}});
    }
    // Tool events also carry a matcher, and "*" takes every tool.
    for (const char* name : {"PreToolUse", "PostToolUse"}) {
        hooks[name] = nlohmann::json::array({{{"hooks", nlohmann::json::array({handler})}, {"matcher", "*"}}});
    }
    return AgentHookEvent::json(nlohmann::json{{"hooks", hooks}});
}

}  // namespace skerrow::VPSBridge
