#include "Skerrow/Features/Shortcuts/StayAwakeService.h"

#include "SkerrowKit/Agents/ActiveAgent.h"

#include <algorithm>

namespace skerrow {

StayAwakeService::StayAwakeService(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    m_mode = StayAwakeMode::fromStored(m_context.defaults.string(StayAwakeMode::defaultsKey), m_context.now());
    persist();
    evaluate();
}

void StayAwakeService::setMode(const StayAwakeMode& mode)
{
    m_mode = mode;
    emit modeChanged(m_mode);
    persist();
    evaluate();
}

void StayAwakeService::setSessionList(const std::vector<AgentSession>& sessions)
{
    // The list comes with every event: only what the later checks read of it is kept.
    m_sessions = activeAgentWitnesses(sessions);
    evaluate();
}

void StayAwakeService::persist() { m_context.defaults.set(StayAwakeMode::defaultsKey, m_mode.stored()); }

void StayAwakeService::evaluate()
{
    const Date now = m_context.now();
    if (m_mode.normalized(now) != m_mode) {
        m_mode = StayAwakeMode::off();
        emit modeChanged(m_mode);
        persist();
    }
    setHolding(m_mode.shouldHold(now, hasActiveAgent(m_sessions, now)));
    cancelTimers();
    if (m_holding && m_mode.kind == StayAwakeMode::Kind::whileAgent) {
        m_recheck = m_context.scheduler.schedule(recheckInterval, m_alive.guard([this] { evaluate(); }));
    }
    if (m_mode.kind == StayAwakeMode::Kind::until) {
        const double wait = std::min(m_mode.end - now, longestWait);
        m_expiry = m_context.scheduler.schedule(wait, m_alive.guard([this] { evaluate(); }));
    }
}

void StayAwakeService::release()
{
    cancelTimers();
    m_context.inhibitor.release();
    m_holding = false;
    m_refusal.reset();
    emit holdingChanged(false);
}

void StayAwakeService::setHolding(bool on)
{
    // A hold that moves from one holding mode to another keeps the same lock.
    if (on) m_holding = m_context.inhibitor.hold();
    else {
        m_context.inhibitor.release();
        m_holding = false;
    }
    // A hold asked for and not had is said as refused, never shown as kept.
    m_refusal = on && !m_holding ? m_context.inhibitor.refusal().value_or(IdleLockRefusal::denied)
                                 : std::optional<IdleLockRefusal>();
    emit holdingChanged(m_holding);
}

void StayAwakeService::cancelTimers()
{
    if (m_recheck) std::exchange(m_recheck, nullptr)();
    if (m_expiry) std::exchange(m_expiry, nullptr)();
}

}  // namespace skerrow
