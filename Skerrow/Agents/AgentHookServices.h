#pragma once

namespace skerrow {

class CodexHookService;
class CopilotHookService;
class CursorHookService;
class GeminiHookService;
class OpenCodePluginService;

/// The hook services of the five agents other than Claude Code, made once by the composition root: the settings
/// page shows and changes the same connections the program serves.
struct AgentHookServices {
    CodexHookService& codex;
    GeminiHookService& gemini;
    CopilotHookService& copilot;
    CursorHookService& cursor;
    OpenCodePluginService& openCode;
};

}  // namespace skerrow
