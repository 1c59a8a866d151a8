// What a permission request holds while it waits: its texts grow with the message and no faster, the same request
// gets the same answer however its JSON is laid out, and the tool event that follows it settles it.
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/PermissionQueue.h"
#include "SkerrowKit/Agents/PermissionRisk.h"
#include "SkerrowKit/Support/Json.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

/// Compact JSON writes no text more than four times as long as it read (a number such as 9e15 the most);
/// the rest is room for the fixed words around it.
bool proportional(std::size_t written, std::size_t read) { return written <= 4 * read + 4096; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    const auto event = AgentHookEvent::parse(bytes);
    if (!event) return 0;

    const PendingPermission request = PermissionQueue::requestFor(*event);
    expect(proportional(request.detail.size(), size), "the detail grows faster than the message");
    expect(proportional(request.signature.size(), size), "the signature grows faster than the message");
    if (request.diff) {
        for (const auto& line : request.diff->lines) {
            expect(line.text.find('\n') == std::string::npos, "a preview line holds a line feed");
        }
    }
    if (request.tool == "Bash") {
        const auto risk = PermissionRisk::shell("rm -rf x; " + PermissionRisk::command(request.detail));
        expect(risk && *risk >= CommandRisk::deletes, "a command after a deletion hides the deletion");
    }

    auto object = *parseJSON(bytes);
    const auto laidOut = AgentHookEvent::parse(compactJSON(object));
    expect(laidOut && PermissionQueue::requestFor(*laidOut) == request, "the same request reads otherwise");

    // Claude Code follows an answered request with the tool's own event, carrying the same input.
    object["hook_event_name"] = "PostToolUse";
    const auto after = AgentHookEvent::parse(compactJSON(object));
    PermissionQueue queue;
    queue.add("held", request, Date());
    expect(queue.resolve(*after) == std::vector<std::string>{"held"}, "the tool's event does not settle its request");
    return 0;
}
