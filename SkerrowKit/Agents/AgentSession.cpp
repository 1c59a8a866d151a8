/*
 * Derives what is shown of one session from its stored fields: titles, agent name, age, origin and
 * jump target, and orders a list of sessions by attention. The results are computed at each call
 * and not cached, so they follow the fields as they stand. Where a folder, title or wait reason is
 * missing, a general localised wording takes its place.
 */
#include "SkerrowKit/Agents/AgentSession.h"

#include "SkerrowKit/Agents/SessionTitle.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace skerrow {

std::string AgentStates::title(AgentState state)
{
    switch (state) {
    case AgentState::waiting: return L("Esperando você");
    case AgentState::working: return L("Trabalhando");
    case AgentState::idle: return L("Pronto");
    }
    return {};
}

std::string AgentSession::folderName() const
{
    std::string name = lastPathComponent(cwd);
    return name.empty() ? L("Sessão") : name;
}

std::string AgentSession::project() const
{
    // Unlike `folderName`, the title also takes the last prompt into account.
    std::string title = SessionTitle::display(lastPathComponent(cwd), lastPrompt);
    return title.empty() ? L("Sessão") : title;
}

std::string AgentSession::stateTitle() const
{
    if (state != AgentState::waiting) return AgentStates::title(state);
    if (waitReason == WaitReason::approval) return L("Esperando aprovação");
    if (waitReason == WaitReason::answer) return L("Esperando resposta");
    return L("Esperando você");
}

std::string AgentSession::agentName() const
{
    if (remoteAgent) return *remoteAgent;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> prefixes = {{
        {"codex-", "Codex"},
        {"gemini-", "Gemini"},
        {"copilot-", "Copilot"},
        {"cursor-", "Cursor"},
        {"opencode-", "OpenCode"},
    }};
    // An id with none of these prefixes counts as Claude Code, so a new agent needs an entry here;
    // otherwise `isUnguarded` could also hold for it.
    for (const auto& [prefix, name] : prefixes) {
        if (id.starts_with(prefix)) return std::string(name);
    }
    return "Claude Code";
}

bool AgentSession::isUnguarded() const { return permissionMode == "bypassPermissions" && agentName() == "Claude Code"; }

std::optional<std::string> AgentSession::currentFileName() const
{
    if (!currentFile) return std::nullopt;
    return lastPathComponent(*currentFile);
}

TerminalJump::Target AgentSession::jumpTarget() const { return TerminalJump::Target{terminalAppID, tty, cwd}; }

std::string AgentSession::ageLabel(Date now) const
{
    const double minutes = std::trunc((now - updatedAt) / 60);
    // Negated so that an update later than `now` gives "agora" too, as does an age under one
    // minute.
    if (!(minutes > 0)) return L("agora");
    // Far beyond any real age; keeps the conversion defined.
    const auto whole = static_cast<long long>(std::min(minutes, 1e15));
    // Both units round down: 119 s reads as 1 min, 150 min as 2 h.
    if (whole < 60) return L("há %ld min", whole);
    return L("há %ld h", whole / 60);
}

SessionOrigin AgentSession::origin() const { return SessionOrigins::origin(terminalAppID, entrypoint); }

std::vector<AgentSession> AgentSession::byAttention(std::vector<AgentSession> sessions)
{
    // `AgentsCard::leaders` repeats this comparison to find the first sessions without sorting; a
    // change here must be made there too.
    std::stable_sort(sessions.begin(), sessions.end(), [](const AgentSession& a, const AgentSession& b) {
        if (a.state != b.state) return a.state < b.state;
        if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
        return a.id < b.id;
    });
    return sessions;
}

}  // namespace skerrow
