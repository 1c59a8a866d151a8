#include "SkerrowKit/Agents/AgentsCard.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <iterator>

namespace skerrow {

namespace AgentStyle {

std::string status(const AgentSession& session, const std::optional<std::string>& summary)
{
    switch (session.state) {
    case AgentState::waiting:
        return L(session.waitReason == WaitReason::answer ? "Responder" : "Aprovar") + " ›";
    case AgentState::working: return session.step.empty() ? session.stateTitle() : session.step;
    case AgentState::idle:
        if (summary) return *summary;
        return L(session.isDiscovered ? "Aberta" : "Pronto");
    }
    return {};
}

}  // namespace AgentStyle

namespace AgentsCard {
namespace {

std::string hint(double width, double height)
{
    if (width < compactWidth) return height >= 140 ? L("Inicie um agente") : "";
    return height >= 90 ? L("Inicie um agente em um terminal") : "";
}

}  // namespace

Plan plan(const std::vector<AgentSession>& sessions, double width, double height)
{
    std::vector<AgentSession> local;
    std::copy_if(sessions.begin(), sessions.end(), std::back_inserter(local),
                 [](const AgentSession& s) { return !s.isRemote(); });
    local = AgentSession::byAttention(std::move(local));

    Plan plan;
    plan.compact = width < compactWidth;
    plan.activity = !plan.compact && height >= activityHeight;
    if (local.empty()) {
        plan.emptyHint = hint(width, height);
        plan.emptySymbolSize = plan.compact ? 22 : 26;
        return plan;
    }
    const std::size_t rows = std::min<std::size_t>(local.size(), plan.compact ? 1 : 2);
    if (local.size() > rows) plan.overflow = overflow(local.size() - rows);
    local.resize(rows);
    plan.shown = std::move(local);
    return plan;
}

std::string overflow(std::size_t hidden)
{
    if (hidden == 1) return L("+1 sessão");
    return L("+%ld sessões", hidden);
}

std::string_view stateTone(AgentState state)
{
    switch (state) {
    case AgentState::waiting: return "warning";
    case AgentState::working: return "success";
    case AgentState::idle: return "blue";
    }
    return "blue";
}

std::string tools(const AgentSession& session)
{
    std::string joined;
    for (const auto& tool : session.recentTools) {
        if (!joined.empty()) joined += " · ";
        joined += tool;
    }
    return joined;
}

std::optional<std::pair<std::string, std::string>> counts(const AgentSession& session)
{
    if (!session.hasChanges()) return std::nullopt;
    return std::pair{"+" + std::to_string(session.added), "−" + std::to_string(session.removed)};
}

}  // namespace AgentsCard
}  // namespace skerrow
