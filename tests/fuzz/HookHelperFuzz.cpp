// The helper's own mode, between Claude Code and the app: it adds where the agent runs and changes nothing else,
// so the app reads the event the agent sent; and it prints only an answer the agent can read.
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/HookHelper.h"
#include "SkerrowKit/Support/Json.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

using namespace skerrow;
using skerrow::fuzz::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view payload = fuzz::text(data, size);
    const std::string_view helperKeys[] = {AgentHookEvent::terminalKey, AgentHookEvent::ttyKey,
                                           AgentHookEvent::entrypointKey};

    // The reply is the app's, but a helper may be reached by whatever listens on the socket.
    for (const bool waits : {false, true}) {
        const std::string printed = HookHelper::output(waits, payload);
        expect(printed.empty() || (waits && parseJSONObject(printed)), "printed what the agent cannot read");
    }

    const HookHelper::Place place{"org.gnome.Terminal", "/dev/pts/4", "cli"};
    const auto message = HookHelper::message(payload, place, [] { return std::optional<std::string>("/dev/pts/9"); });
    const auto sent = parseJSONObject(payload);
    expect(message.has_value() == sent.has_value(), "a payload the app could read is not sent, or the reverse");
    if (!message) return 0;

    auto received = *parseJSONObject(message->bytes);
    expect(received[std::string(AgentHookEvent::terminalKey)] == *place.terminal &&
               received[std::string(AgentHookEvent::ttyKey)] == *place.tty &&
               received[std::string(AgentHookEvent::entrypointKey)] == *place.entrypoint,
           "the place is not in the message");
    auto original = *sent;
    for (const auto key : helperKeys) {
        received.erase(std::string(key));
        original.erase(std::string(key));
    }
    expect(received == original, "the helper changed the agent's payload");
    const auto name = sent->find("hook_event_name");
    expect(message->waitsForDecision == (name != sent->end() && *name == "PermissionRequest"),
           "waits for an answer to anything but a permission request, or not for one");

    auto event = AgentHookEvent::parse(payload);
    const auto delivered = AgentHookEvent::parse(message->bytes);
    expect(event.has_value() == delivered.has_value(),
           "the app reads the event only without the helper, or only with it");
    if (event) {
        event->terminalAppID = place.terminal;
        event->tty = place.tty;
        event->entrypoint = place.entrypoint;
        expect(delivered == event, "the app reads another event than the agent sent");
    }
    return 0;
}
