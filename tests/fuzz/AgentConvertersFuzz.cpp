// The five agents' payloads turned into the shared hook event by the helper: what comes out is an event the app
// reads, of a session of that agent, no larger than what came in allows, and the same however the JSON was laid out.
#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/CodexNotify.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHooks.h"
#include "SkerrowKit/Agents/HookHelper.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Support/Json.h"

#include "tests/fuzz/Fuzzing.h"

#include <nlohmann/json.hpp>

#include <vector>

using namespace skerrow;
using skerrow::fuzz::expect;

namespace {

struct Agent {
    std::string_view flag;
    bool (*ownsSession)(std::string_view sessionID);
};

const Agent agents[] = {
    {CodexNotify::flag, CodexNotify::isCodex},          {CopilotHooks::flag, CopilotHooks::isCopilot},
    {CursorHooks::flag, CursorHooks::isCursor},         {GeminiHooks::flag, GeminiHooks::isGemini},
    {OpenCodePlugin::flag, OpenCodePlugin::isOpenCode},
};

void convert(const Agent& agent, const std::vector<std::string_view>& arguments, std::string_view payload)
{
    const HookHelper::AgentMode* mode = HookHelper::agentMode(agent.flag);
    expect(mode != nullptr, "an agent without its mode");
    if (payload.size() > mode->maxInput) return;
    const auto converted = mode->event(arguments, payload);
    if (!converted) return;

    const auto event = AgentHookEvent::parse(*converted);
    expect(event.has_value(), "the converter wrote an event the app does not read");
    expect(agent.ownsSession(event->sessionID), "the event is not of a session of its agent");
    // The working folder passes whole; everything else is cut to a fixed length.
    expect(converted->size() <= 2 * payload.size() + 2048, "the event grows faster than the payload");
    if (const auto json = parseJSON(payload)) {
        expect(mode->event(arguments, compactJSON(*json)) == converted,
               "the same payload laid out otherwise converts otherwise");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view payload = fuzz::text(data, size);
    for (const Agent& agent : agents) {
        if (agent.flag != CopilotHooks::flag) {
            convert(agent, {}, payload);
            continue;
        }
        // Copilot names the event on the helper's command line.
        for (const std::string_view name : CopilotHooks::events) convert(agent, {name}, payload);
        convert(agent, {"unknownEvent"}, payload);
    }
    return 0;
}
