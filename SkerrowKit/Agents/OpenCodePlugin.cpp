/*
 * Generates the JavaScript plugin, recognises a copy of it, and translates what it sends. The
 * script starts the helper once per event with a JSON payload, and hookEvent turns such a payload
 * into the shared event, so the member and event names in the script and in the C++ must match.
 * Sessions with a parent are remembered by the script and send nothing until they are deleted. The
 * text that source writes is also what isOurs, namedHelper and isUpToDate read back, so a change
 * to its layout affects all three.
 */
#include "SkerrowKit/Agents/OpenCodePlugin.h"

#include "SkerrowKit/Agents/HookPayload.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <map>

namespace skerrow::OpenCodePlugin {
namespace {

using nlohmann::json;
using Kind = AgentHookEvent::Kind;

// The keys are the event names the script passes to send. An event missing here is dropped by
// hookEvent even if the script sends it.
const std::map<std::string_view, Kind>& kinds()
{
    static const std::map<std::string_view, Kind> table = {
        {"session.created", Kind::sessionStart},
        {"session.deleted", Kind::sessionEnd},
        {"session.idle", Kind::stop},
        {"chat.message", Kind::userPromptSubmit},
        {"tool.execute.before", Kind::preToolUse},
        {"tool.execute.after", Kind::postToolUse},
    };
    return table;
}

// OpenCode's lower-case tool names and the shared names they stand for; "patch" counts as an Edit.
const HookPayload::ToolNames& tools()
{
    static const HookPayload::ToolNames table = {
        {"bash", "Bash"}, {"edit", "Edit"}, {"write", "Write"}, {"patch", "Edit"},        {"read", "Read"},
        {"glob", "Glob"}, {"grep", "Grep"}, {"list", "LS"},     {"webfetch", "WebFetch"}, {"task", "Task"},
    };
    return table;
}

/// The helper's path as a JavaScript string literal: JSON's escaping of a one-element array, brackets dropped.
std::string pathLiteral(std::string_view binaryPath)
{
    try {
        // For /a "b" the array is ["/a \"b\""], and cutting the first and last character leaves a
        // quoted literal that is valid in both JSON and JavaScript.
        const std::string array = compactJSON(json::array({binaryPath}));
        return array.substr(1, array.size() - 2);
    } catch (...) {
        // An empty literal keeps the script well formed when the path cannot be serialised.
        return "\"\"";
    }
}

/// Everything after the line with the helper's path. Texts are cut by code points, so a cut never leaves half a
/// surrogate pair that the helper's JSON reader would refuse.
constexpr std::string_view body = R"(const children = new Set()

function send(payload) {
  if (!payload.sessionID || children.has(payload.sessionID)) return
  try {
    const child = spawn(BIN, ["--opencode"], { stdio: ["pipe", "ignore", "ignore"], detached: true })
    child.on("error", () => {})
    child.stdin.on("error", () => {})
    child.stdin.end(JSON.stringify(payload))
    child.unref()
  } catch {}
}

function cut(text) {
  return Array.from(text).slice(0, 500).join("")
}

function pick(args) {
  if (!args || typeof args !== "object") return {}
  if (typeof args.command === "string") return { command: cut(args.command) }
  if (typeof args.filePath === "string") return { filePath: cut(args.filePath) }
  return {}
}

export const BrimletPlugin = async ({ directory }) => ({
  event: async ({ event }) => {
    if (event.type === "session.created" || event.type === "session.deleted") {
      const info = event.properties?.info ?? {}
      if (info.parentID) {
        if (event.type === "session.created") children.add(info.id)
        else children.delete(info.id)
        return
      }
      send({ event: event.type, sessionID: info.id, cwd: info.directory ?? directory })
    } else if (event.type === "session.idle") {
      send({ event: "session.idle", sessionID: event.properties?.sessionID, cwd: directory })
    }
  },
  "chat.message": async (input) => {
    send({ event: "chat.message", sessionID: input.sessionID, cwd: directory })
  },
  "tool.execute.before": async (input, output) => {
    send({ event: "tool.execute.before", sessionID: input.sessionID, cwd: directory, tool: input.tool, ...pick(output?.args) })
  },
  "tool.execute.after": async (input) => {
    send({ event: "tool.execute.after", sessionID: input.sessionID, cwd: directory, tool: input.tool, ...pick(input.args) })
  },
})
)";

}  // namespace

// Matches the prefix that hookEvent hands over when it builds an event.
bool isOpenCode(std::string_view sessionID) { return sessionID.starts_with(sessionPrefix); }

std::string source(std::string_view binaryPath)
{
    // The marker has to come first because isOurs tests the start of the file, and BIN needs a
    // line of its own because namedHelper searches for the declaration right after a line feed.
    return std::string(marker) +
           " (gerado pelo Brimlet; Desconectar no app apaga este arquivo)\n"
           "// Só observa: manda ao Brimlet a pasta, o id da sessão e o comando ou o arquivo. Nunca decide nada.\n"
           "import { spawn } from \"node:child_process\"\n"
           "\n"
           "const BIN = " +
           pathLiteral(binaryPath) + "\n" + std::string(body);
}

bool isOurs(const std::optional<std::string>& bytes)
{
    if (!bytes || !TextUnits::isValidUTF8(*bytes) || !bytes->starts_with(marker)) return false;
    // The flag is sought with its quotes, as it stands in the script's spawn call, so a bare
    // mention in a comment does not count.
    return bytes->find("\"" + std::string(flag) + "\"") != std::string::npos;
}

std::optional<std::string> namedHelper(const std::optional<std::string>& bytes)
{
    if (!isOurs(bytes)) return std::nullopt;
    constexpr std::string_view declaration = "\nconst BIN = ";
    const auto start = bytes->find(declaration);
    if (start == std::string::npos) return std::nullopt;
    const auto valueStart = start + declaration.size();
    const auto end = bytes->find('\n', valueStart);
    // Parsing the literal as JSON undoes the escaping of pathLiteral. If no line feed follows, end
    // is npos and the length is larger than what remains, so substr stops at the end of the text.
    const auto value = parseJSON(std::string_view(*bytes).substr(valueStart, end - valueStart));
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

bool isUpToDate(const std::optional<std::string>& bytes, std::string_view binaryPath)
{
    // Stricter than isOurs: a plugin with another helper path or an older body is still ours, but
    // does not match here.
    return bytes && *bytes == source(binaryPath);
}

std::optional<std::string> hookEvent(std::string_view payload)
{
    // The size is checked before parsing, so an oversized payload costs no JSON work.
    if (payload.size() > maxPayload) return std::nullopt;
    const auto root = parseJSONObject(payload);
    if (!root) return std::nullopt;
    const std::string* name = HookPayload::text(*root, "event");
    // A missing name takes the end iterator, so it leaves by the same exit as an unknown one.
    const auto kind = name ? kinds().find(*name) : kinds().end();
    if (kind == kinds().end()) return std::nullopt;
    const std::string* session = HookPayload::text(*root, "sessionID");
    const auto id = session ? HookPayload::strictID(*session, "_") : std::nullopt;
    if (!id) return std::nullopt;
    const std::string* cwd = HookPayload::text(*root, "cwd");
    // A payload without a folder is still converted, with an empty one, whereas a missing or
    // refused session id ends the conversion.
    json event = HookPayload::event(kind->second, sessionPrefix, *id, cwd ? *cwd : std::string());

    // Session and prompt events carry no tool. For tool events the script sends a command or a
    // file path, not both, so at least one of these pointers is null for its payloads.
    if (const std::string* tool = HookPayload::text(*root, "tool")) {
        HookPayload::setTool(event, tools(), *tool, HookPayload::text(*root, "command"),
                             HookPayload::text(*root, "filePath"));
    }
    return HookPayload::serialized(event);
}

}  // namespace skerrow::OpenCodePlugin
