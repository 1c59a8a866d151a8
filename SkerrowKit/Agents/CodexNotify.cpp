#include "SkerrowKit/Agents/CodexNotify.h"

#include "SkerrowKit/Agents/HookPayload.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace skerrow::CodexNotify {

std::optional<std::string> hookEvent(std::string_view notification)
{
    const auto root = parseJSONObject(notification);
    if (!root) return std::nullopt;
    const std::string* type = HookPayload::text(*root, "type");
    if (!type || *type != "agent-turn-complete") return std::nullopt;
    const std::string* cwd = HookPayload::text(*root, "cwd");
    const std::string folder = cwd ? *cwd : std::string();

    std::string raw;
    if (const std::string* thread = HookPayload::text(*root, "thread-id")) raw = *thread;
    else if (!folder.empty()) raw = "dir-" + fnv1a(folder);
    const auto id = HookPayload::lenientID(raw);
    if (!id) return std::nullopt;
    return HookPayload::serialized(HookPayload::event(ClaudeHookEvent::Kind::stop, sessionPrefix, *id, folder));
}

bool isCodex(std::string_view sessionID) { return sessionID.starts_with(sessionPrefix); }

std::string fnv1a(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[hash & 0xf]);
        hash >>= 4;
    } while (hash != 0);
    return out;
}

}  // namespace skerrow::CodexNotify
