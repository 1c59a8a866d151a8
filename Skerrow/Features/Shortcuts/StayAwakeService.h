#pragma once

#include "Skerrow/Platform/IdleInhibitor.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <functional>
#include <optional>
#include <vector>

namespace skerrow {

/// Keeps the machine awake by mode: holds the idle inhibitor while the mode asks for it, stores the mode under
/// "stayAwakeMode", and decides again whenever the mode, the time or the agents' sessions change.
class StayAwakeService : public QObject {
    Q_OBJECT

public:
    /// The inhibitor's reason, as the system lists it.
    static constexpr const char* inhibitorName = "Brimlet: ficar acordado";
    /// The re-evaluation while an agent keeps the machine awake.
    static constexpr double recheckInterval = 60;
    /// The longest one wait for an end lasts: the scheduler's clock stops while the machine sleeps, so a long
    /// wait is cut into pieces that read the wall clock again.
    static constexpr double longestWait = 3600;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        /// The wall clock: an `until` mode ends at a time of day.
        std::function<Date()> now;
        IdleInhibitor& inhibitor;
    };

    /// Reads the stored mode, writes the reading back and evaluates, so a stored hold holds from the start.
    explicit StayAwakeService(Context context, QObject* parent = nullptr);

    const StayAwakeMode& mode() const { return m_mode; }
    /// A writer's change: assigns the mode, stores it and evaluates.
    void setMode(const StayAwakeMode& mode);
    bool isHolding() const { return m_holding; }
    /// Why nothing holds while the mode asks for a hold; nothing while it holds or asks for none.
    const std::optional<IdleLockRefusal>& refusal() const { return m_refusal; }
    /// False where no idle lock can be had at all (no system bus).
    bool available() const { return m_context.inhibitor.available(); }
    Date currentTime() const { return m_context.now(); }

    /// The sessions' latest list; evaluates.
    void setSessionList(const std::vector<AgentSession>& sessions);
    /// Stores the mode under "stayAwakeMode".
    void persist();
    /// Ends a passed `until` mode, holds or releases the inhibitor for the mode, and arms the next check.
    void evaluate();
    /// At quit: drops the inhibitor and the timers, keeping the mode for the next start.
    void release();

signals:
    void modeChanged(const skerrow::StayAwakeMode& mode);
    /// After every evaluation, also when the value stayed; the refusal is up to date by then.
    void holdingChanged(bool holding);

private:
    void setHolding(bool on);
    void cancelTimers();

    Context m_context;
    StayAwakeMode m_mode;
    std::vector<AgentSession> m_sessions;
    bool m_holding = false;
    std::optional<IdleLockRefusal> m_refusal;
    CancelAction m_recheck;
    CancelAction m_expiry;
    Liveness m_alive;
};

}  // namespace skerrow
