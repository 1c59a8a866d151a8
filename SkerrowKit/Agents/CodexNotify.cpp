/*
 * Turns one notification text into a serialized stop event through a chain of checks: it must
 * parse as an object, have the right type, not be a title turn, and yield an id. The first check
 * that fails ends the call with nothing. `isCodex` recognises the resulting sessions by the same
 * prefix that the event is built with.
 */
#include "SkerrowKit/Agents/CodexNotify.h"

#include "SkerrowKit/Agents/HookPayload.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace skerrow::CodexNotify {
namespace {

/// The interactive interface's hidden turn that names a thread: one input message, Codex's own title prompt with
/// the user's prompt under it. Nobody works in that thread.
bool isTitleTurn(const nlohmann::json& notification)
{
    if (const std::string* client = HookPayload::text(notification, "client"); !client || *client != "codex-tui") {
        return false;
    }
    const auto messages = notification.find("input-messages");
    if (messages == notification.end() || !messages->is_array() || messages->size() != 1) return false;
    const std::string* message = messages->front().is_string() ? &messages->front().get_ref<const std::string&>()
                                                               : nullptr;
    // Both the opening words and the prompt marker are required, so a user's message that merely
    // begins the same way still counts as a turn.
    return message && message->starts_with("Generate a concise, single-line task title") &&
           message->find("\n\nUser prompt:\n") != std::string::npos;
}

}  // namespace

std::optional<std::string> hookEvent(std::string_view notification)
{
    const auto root = parseJSONObject(notification);
    if (!root) return std::nullopt;
    const std::string* type = HookPayload::text(*root, "type");
    if (!type || *type != "agent-turn-complete") return std::nullopt;
    if (isTitleTurn(*root)) return std::nullopt;
    const std::string* cwd = HookPayload::text(*root, "cwd");
    const std::string folder = cwd ? *cwd : std::string();

    // A thread id wins over the folder. With neither, `raw` stays empty, and an event follows only
    // if `lenientID` still gives an id.
    std::string raw;
    if (const std::string* thread = HookPayload::text(*root, "thread-id")) raw = *thread;
    else if (!folder.empty()) raw = "dir-" + fnv1a(folder);
    const auto id = HookPayload::lenientID(raw);
    if (!id) return std::nullopt;
    return HookPayload::serialized(HookPayload::event(AgentHookEvent::Kind::stop, sessionPrefix, *id, folder));
}

bool isCodex(std::string_view sessionID) { return sessionID.starts_with(sessionPrefix); }

std::string fnv1a(std::string_view text)
{
    // Each byte is mixed in before the multiplication, which wraps at 64 bits as FNV-1a requires.
    // The loop variable is unsigned so that bytes from 0x80 up are not sign-extended.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // Digits come out lowest first and are put in front; testing at the end makes a zero hash give
    // "0" instead of an empty text.
    do {
        out.insert(out.begin(), digits[hash & 0xf]);
        hash >>= 4;
    } while (hash != 0);
    return out;
}

}  // namespace skerrow::CodexNotify
