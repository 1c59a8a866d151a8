/*
 * Folds a list of agent sessions and a moment into one indicator, and turns that into the text,
 * tone and island activity that present it. `make` counts the sessions in one pass and picks the
 * state by urgency; `activity` then gathers `summary`, `tone` and the expiry into one item. Time
 * enters only through `now`, so an indicator already made does not change when its expiry passes.
 */
#include "SkerrowKit/Agents/AgentIndicator.h"

#include "SkerrowKit/Agents/SessionBoard.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

std::optional<AgentIndicator> AgentIndicator::make(const std::vector<AgentSession>& sessions, Date now)
{
    int waiting = 0;
    int working = 0;
    int ready = 0;
    std::optional<Date> latestReady;
    for (const auto& session : sessions) {
        switch (session.state) {
        case AgentState::waiting: ++waiting; break;
        case AgentState::working: ++working; break;
        case AgentState::idle:
            // The comparison is strict: a session updated 7.9 s ago still counts, one updated 8 s
            // ago does not. Other idle sessions add to no count.
            if (session.step == SessionBoard::readyStep() && now - session.updatedAt < readyFor) {
                ++ready;
                if (!latestReady || session.updatedAt > *latestReady) latestReady = session.updatedAt;
            }
            break;
        }
    }
    AgentIndicator indicator;
    indicator.count = waiting + working + ready;
    if (waiting > 0) {
        indicator.state = State::waiting;
        indicator.waiting = waiting;
    } else if (working > 0) {
        indicator.state = State::working;
    } else if (ready > 0) {
        indicator.state = State::ready;
        // The latest update decides: ready sessions updated at 100 s and 103 s give an expiry of
        // 111 s. `latestReady` is set whenever `ready` is above zero, so the dereference holds.
        indicator.expires = *latestReady + readyFor;
    } else {
        return std::nullopt;
    }
    return indicator;
}

std::string AgentIndicator::summary() const
{
    std::string text = count == 1 ? L("1 sessão") : L("%ld sessões", count);
    text += " \u00B7 ";
    switch (state) {
    case State::waiting: text += L("%ld esperando você", waiting); break;
    case State::working: text += L("trabalhando"); break;
    case State::ready: text += L("pronto"); break;
    }
    return text;
}

ActivityTone AgentIndicator::tone() const
{
    switch (state) {
    case State::waiting: return ActivityTone::warning;
    case State::working: return ActivityTone::accent2;
    case State::ready: return ActivityTone::success;
    }
    return ActivityTone::neutral;
}

ActivityItem AgentIndicator::activity() const
{
    return ActivityItem("agents", ActivityKind::agents, count >= 2 ? std::to_string(count) : std::string(), summary(),
                        std::nullopt, tone(), expires);
}

}  // namespace skerrow
