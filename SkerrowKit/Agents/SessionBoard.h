#pragma once

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Support/Date.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The live state of every hook session, folded from its events. A plain value: the caller passes the time in.
/// It keeps its sessions in attention order as they change, so an event costs the same however many there are.
class SessionBoard {
public:
    /// Seconds of silence after which a session is pruned and its running subagents count as stale.
    static constexpr TimeInterval staleAfter = 1800;
    /// Seconds a compaction shows at most: Gemini and Copilot send nothing once theirs is over, so the session
    /// goes back to what it was then, unless an event of its own came first.
    static constexpr TimeInterval compactionBound = 30;
    /// The step of a finished turn, "Pronto".
    static const std::string& readyStep();

    SessionBoard() = default;
    SessionBoard(const SessionBoard& other);
    SessionBoard& operator=(const SessionBoard& other);
    SessionBoard(SessionBoard&&) noexcept = default;
    SessionBoard& operator=(SessionBoard&&) noexcept = default;

    /// Keyed by the session's id.
    const std::map<std::string, AgentSession>& sessions() const { return m_sessions; }
    const AgentSession* session(const std::string& id) const;

    /// Accepts every event; `sessionEnd` removes its session.
    void apply(const AgentHookEvent& event, Date now);
    void remove(std::string_view id);
    /// The session's request was answered from here: a waiting session works on from the answer, not from the
    /// agent's next event.
    void resume(const std::string& id, Date now);
    /// Keeps the sessions heard from less than `staleAfter` ago.
    void prune(Date now);
    /// Every compaction that began `compactionBound` or more ago ends: its session gets back the state, step and
    /// reason it had before. Gives the ids of those sessions.
    std::vector<std::string> endCompactions(Date now);
    /// When the earliest compaction still showing reaches its bound; nothing when none shows.
    std::optional<Date> nextCompactionEnd() const;

    /// Waiting, then working, then idle; the latest update first within each, then by id.
    std::vector<AgentSession> ordered() const;
    /// Whether `a` comes before `b` in `ordered`.
    static bool before(const AgentSession& a, const AgentSession& b);
    bool needsAttention() const { return m_waiting > 0; }
    bool isWorking() const { return m_working > 0; }

    /// The sentence for a tool about to run.
    static std::string describe(const std::optional<std::string>& tool, const nlohmann::json& input);
    /// The first line of a text, trimmed and shortened to 60 characters; nothing when that line is blank.
    static std::optional<std::string> oneLine(std::string_view text);
    static std::optional<WaitReason> waitReason(const AgentHookEvent& event, std::optional<WaitReason> previous);

    bool operator==(const SessionBoard& other) const { return m_sessions == other.m_sessions; }

private:
    /// A session compacting, and what it showed before.
    struct Compaction {
        Date since;
        AgentState state = AgentState::idle;
        std::string step;
        std::optional<WaitReason> waitReason;
    };
    struct Before {
        bool operator()(const AgentSession* a, const AgentSession* b) const { return before(*a, *b); }
    };
    /// Takes a session out of the order before it changes, and puts it back after.
    void unlist(const AgentSession& session);
    void list(const AgentSession& session);
    void reindex();

    std::map<std::string, AgentSession> m_sessions;
    /// By session id, only while the step is the compaction's.
    std::map<std::string, Compaction> m_compactions;
    /// The sessions of the map in attention order; each entry points into the map, whose nodes never move.
    std::set<const AgentSession*, Before> m_order;
    std::size_t m_waiting = 0;
    std::size_t m_working = 0;
};

}  // namespace skerrow
