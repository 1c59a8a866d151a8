/*
 * Decides what the agents card shows for a given size: which local sessions, how many are left
 * out, or an empty hint. `leaders` reduces the session list to the first two and a count, and
 * `plan` fits that to the width and height; the overload taking sessions runs both in turn. The
 * remaining functions word or colour the parts of a single row. No state is kept between calls.
 */
#include "SkerrowKit/Agents/AgentsCard.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <iterator>

namespace skerrow {

namespace AgentStyle {

std::string status(const AgentSession& session, const std::optional<std::string>& summary)
{
    switch (session.state) {
    // A waiting session without a reason is worded as an approval.
    case AgentState::waiting: return L(session.waitReason == WaitReason::answer ? "Responder" : "Aprovar") + " ›";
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
    // A narrow card needs more height, 140 instead of 90, and gets the shorter text.
    if (width < compactWidth) return height >= 140 ? L("Inicie um agente") : "";
    return height >= 90 ? L("Inicie um agente em um terminal") : "";
}

}  // namespace

Leaders leaders(const std::vector<AgentSession>& sessions)
{
    // The order of `AgentSession::byAttention`, its stable sort's ties kept by their place in the list.
    const auto before = [](const AgentSession& a, const AgentSession& b) {
        if (a.state != b.state) return a.state < b.state;
        if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
        return a.id < b.id;
    };
    constexpr std::size_t most = 2;
    std::vector<const AgentSession*> best;
    Leaders found;
    for (const AgentSession& session : sessions) {
        // Skipped before the count, so remote sessions do not add to the overflow either.
        if (session.isRemote()) continue;
        ++found.count;
        // Walks back from the end past each kept session that the new one precedes. On a tie it
        // stops, so the earlier session stays ahead, as in a stable sort.
        auto at = best.end();
        while (at != best.begin() && before(session, **(at - 1))) --at;
        // Position 2 means that two better sessions are already kept. Otherwise the new one goes
        // in and a third drops off: with A and B kept, a C between them leaves A and C.
        if (at - best.begin() < std::ptrdiff_t(most)) {
            best.insert(at, &session);
            if (best.size() > most) best.pop_back();
        }
    }
    // The pointers refer into `sessions`; only these at most two winners are copied.
    for (const AgentSession* session : best) found.first.push_back(*session);
    return found;
}

Plan plan(const Leaders& leaders, double width, double height)
{
    Plan plan;
    plan.compact = width < compactWidth;
    plan.activity = !plan.compact && height >= activityHeight;
    if (leaders.count == 0) {
        plan.emptyHint = hint(width, height);
        plan.emptySymbolSize = plan.compact ? 22 : 26;
        return plan;
    }
    // Five local sessions on a wide card give two rows and an overflow of 3; on a narrow one, one
    // row and 4.
    const std::size_t rows = std::min<std::size_t>(leaders.count, plan.compact ? 1 : 2);
    if (leaders.count > rows) plan.overflow = overflow(leaders.count - rows);
    // Bounded by the size of `first` as well, since a `Leaders` built elsewhere may hold fewer
    // sessions than its count says.
    plan.shown.assign(leaders.first.begin(),
                      leaders.first.begin() + std::ptrdiff_t(std::min(rows, leaders.first.size())));
    return plan;
}

Plan plan(const std::vector<AgentSession>& sessions, double width, double height)
{
    return plan(leaders(sessions), width, height);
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
