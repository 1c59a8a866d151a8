#pragma once

#include "Skerrow/Platform/OnDeviceModel.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/CommandRisk.h"
#include "SkerrowKit/Agents/DaySummary.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Agents/SessionSummary.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

/// Short texts the on-device model writes about the agents: a line for each finished session (one at a time, in
/// the background), a sentence for a waiting request when a view asks, and the day summary when the Home card
/// asks and it is due. Without a model none of it is ever asked for: no worker starts, explanations return at
/// once and the day card keeps its written text.
class AgentInsightService : public QObject {
    Q_OBJECT

public:
    struct Explanation {
        std::string sentence;
        std::optional<CommandRisk> risk;
        bool operator==(const Explanation&) const = default;
    };
    struct Context {
        OnDeviceModel& model;
        /// The locale whose language the answers are written in.
        std::function<std::string()> locale;
        std::function<Date()> now;
        /// The sessions service's list, read where it is needed: it changes with every event, and a copy each time
        /// would cost a copy of the whole board. Without it the list handed to `setSessions` is kept.
        std::function<const std::vector<AgentSession>&()> sessions;
    };

    explicit AgentInsightService(Context context, QObject* parent = nullptr);

    /// The sessions service's list, in its order, at once and at every change.
    void setSessions(const std::vector<AgentSession>& sessions);
    /// The waiting requests: the explanations of the others are dropped, and those still being written stopped.
    void setPending(const std::vector<PendingPermission>& pending);

    std::optional<std::string> summary(const AgentSession& session) const { return m_summaries.text(session); }
    std::optional<Explanation> explanation(const PendingPermission& request) const;
    /// Asks for a sentence on the request unless one is there; `done` runs when the attempt is over.
    void explain(const PendingPermission& request, std::function<void()> done = {});
    void requestDaySummary(const DaySummaryInput& input, bool isOpen, Date now);
    /// The day's text: the model's when it wrote one for this very day, else nothing (the card writes its own).
    std::optional<std::string> daySummary(const DaySummaryInput& input, Date now) const;

    bool isWorking() const { return m_working; }
    /// Its texts are written on this computer.
    bool modelRunsHere() const { return m_model.runsHere(); }
    /// False keeps a preview's service from doing live work.
    bool isLive() const { return m_live; }
    void setLive(bool live) { m_live = live; }

signals:
    void summariesChanged();
    void explanationsChanged();
    void daySummaryChanged();
    /// The model's state or place changed: an explanation asked for before it could answer is worth asking again.
    void modelChanged();

private:
    /// A model that came starts the summaries and the day's text that waited for one.
    void followModel();
    std::optional<AgentSession> nextPending() const;
    static std::string attemptKey(const AgentSession& session);
    void kick();
    void summarizeNext();
    /// One whole answer, trimmed; nothing for no model, an empty answer or an error (logged, unless cancelled).
    OnDeviceModel::Cancel generate(std::string_view instructions, const std::string& prompt,
                                   std::function<void(std::optional<std::string>)> done);
    std::string language() const;

    OnDeviceModel& m_model;
    std::function<std::string()> m_locale;
    std::function<Date()> m_now;
    const std::vector<AgentSession>& latest() const { return m_sessions ? m_sessions() : m_latest; }
    std::function<const std::vector<AgentSession>&()> m_sessions;
    std::vector<AgentSession> m_latest;
    SummaryCache m_summaries;
    std::map<std::string, Explanation> m_explanations;
    /// The explanations being written, by request: each stops when its request goes.
    struct Explaining {
        OnDeviceModel::Cancel cancel;
        std::function<void()> done;
    };
    std::map<std::string, Explaining> m_explaining;
    DaySummaryCache m_daySummaries;
    std::set<std::string> m_failed;
    std::optional<std::pair<DaySummaryInput, bool>> m_latestDay;
    bool m_working = false;
    bool m_dayWorking = false;
    bool m_live = true;
};

}  // namespace skerrow
