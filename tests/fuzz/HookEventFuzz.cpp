// The hook event every agent's message becomes: the same event however the JSON is laid out, and only events the
// rest of the app can hold (a session id, a real terminal device, a tool input it can write).
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/TerminalJump.h"
#include "SkerrowKit/Support/Json.h"

#include "tests/fuzz/Fuzzing.h"

using namespace skerrow;
using skerrow::fuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = fuzz::text(data, size);
    const auto event = AgentHookEvent::parse(bytes);
    if (!event) return 0;

    expect(!event->sessionID.empty() && !event->sessionID.starts_with("vps:"), "a session id the socket may not use");
    expect(AgentHookEvent::kindFromRawValue(AgentHookEvent::rawValue(event->kind)) == event->kind,
           "the kind's name does not name it");
    expect(!event->tty || TerminalJump::validTTY(*event->tty) == event->tty, "a terminal device that is none");
    expect(event->toolInput.is_null() || event->toolInput.is_structured(), "a tool input of a plain value");
    expect(event->toolInput.is_null() || !event->toolInputJSON().empty(), "a tool input that cannot be written");
    expect(!event->prompt || event->kind == AgentHookEvent::Kind::userPromptSubmit, "a prompt on another event");

    const auto compact = compactJSON(*parseJSON(bytes));
    expect(AgentHookEvent::parse(compact) == event, "the same JSON laid out otherwise reads as another event");
    return 0;
}
