#pragma once

#include "Skerrow/Agents/AgentHookService.h"
#include "Skerrow/Agents/AgentHookServices.h"
#include "Skerrow/Agents/CodexHookService.h"
#include "Skerrow/Agents/CopilotHookService.h"
#include "Skerrow/Agents/CursorHookService.h"
#include "Skerrow/Agents/GeminiHookService.h"
#include "Skerrow/Agents/OpenCodePluginService.h"

namespace skerrow::test {

/// The hook services of the agents other than Claude Code over one context, as the composition root makes them.
struct OtherAgentHooks {
    explicit OtherAgentHooks(const AgentHookContext& context)
        : codex(context), gemini(context), copilot(context), cursor(context), openCode(context)
    {
    }
    AgentHookServices services() { return {codex, gemini, copilot, cursor, openCode}; }

    CodexHookService codex;
    GeminiHookService gemini;
    CopilotHookService copilot;
    CursorHookService cursor;
    OpenCodePluginService openCode;
};

}  // namespace skerrow::test
