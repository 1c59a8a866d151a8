/*
 * Keeps a session's list of subagents in step with its hook events and prepares it for display. A
 * tool start appends a running entry, and the return of the call or a stop event, matched to that
 * entry, ends it. A backgrounded call is the exception: its return leaves the entry running, and
 * the stop has to find it later by tool use id, agent id or, failing those, type. The caller owns
 * the list and passes the time in, so nothing here reads a clock.
 */
#include "SkerrowKit/Agents/Subagent.h"

#include "SkerrowKit/Agents/AgentHookEvent.h"
#include "SkerrowKit/Agents/SessionBoard.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

std::string_view inputMember(const AgentHookEvent& event, const char* key)
{
    return event.toolInputText(key).value_or(std::string_view());
}

/// Agents write the flag as a JSON boolean; the text "true" has always counted too.
bool inBackground(const AgentHookEvent& event)
{
    if (inputMember(event, "run_in_background") == "true") return true;
    if (!event.toolInput.is_object()) return false;
    const auto flag = event.toolInput.find("run_in_background");
    // The type is tested before the value is read, so a number or null counts as false.
    return flag != event.toolInput.end() && flag->is_boolean() && flag->get<bool>();
}

}  // namespace

// The clamp covers a clock that was set back between start and end.
TimeInterval Subagent::duration(Date now) const { return std::max(0.0, endedAt.value_or(now) - startedAt); }

std::string Subagent::durationLabel(TimeInterval seconds)
{
    // Fractions are cut, not rounded, so 59.9 still reads "59 s"; NaN and infinity count as 0.
    const double whole = std::trunc(seconds);
    // Far beyond any real duration; keeps the conversion defined.
    const auto total = std::isfinite(whole) ? static_cast<long long>(std::clamp(whole, -1e15, 1e15)) : 0LL;
    if (total < 60) return formatted("%lld s", {total});
    if (total < 3600) return formatted("%lld:%02lld", {total / 60, total % 60});
    // For 3725: 3725 / 3600 = 1, 3725 / 60 % 60 = 62 % 60 = 2 and 3725 % 60 = 5, giving "1:02:05".
    return formatted("%lld:%02lld:%02lld", {total / 3600, total / 60 % 60, total % 60});
}

bool Subagent::isSubagentTool(const std::optional<std::string>& toolName)
{
    return toolName && (*toolName == "Task" || *toolName == "Agent");
}

Subagent::Visible Subagent::visible(const std::vector<Subagent>& list)
{
    std::vector<Subagent> sorted = list;
    // Stable, so entries with the same state group and start time keep their list order and rows
    // do not swap places between calls.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Subagent& a, const Subagent& b) {
        const bool aRunning = a.state == State::running;
        const bool bRunning = b.state == State::running;
        if (aRunning != bRunning) return aRunning;
        return a.startedAt > b.startedAt;
    });
    Visible result;
    result.hidden = sorted.size() > visibleLimit ? sorted.size() - visibleLimit : 0;
    sorted.resize(std::min(sorted.size(), visibleLimit));
    result.shown = std::move(sorted);
    return result;
}

void Subagent::track(std::vector<Subagent>& list, const AgentHookEvent& event, Date now)
{
    using Kind = AgentHookEvent::Kind;
    switch (event.kind) {
    case Kind::preToolUse: {
        // Without an id, no later event could be tied to the entry by its tool use.
        if (!isSubagentTool(event.toolName) || !event.toolUseID) return;
        const std::string& id = *event.toolUseID;
        // A repeated start leaves the existing entry alone, even an ended one; this keeps ids
        // unique in the list.
        if (std::any_of(list.begin(), list.end(), [&](const Subagent& s) { return s.id == id; })) return;
        Subagent subagent;
        subagent.id = id;
        const std::string_view type = inputMember(event, "subagent_type");
        subagent.type = type.empty() ? L("Agente") : std::string(type);
        subagent.summary = SessionBoard::oneLine(inputMember(event, "description")).value_or("");
        subagent.background = inBackground(event);
        subagent.state = State::running;
        subagent.startedAt = now;
        list.push_back(std::move(subagent));
        trim(list);
        auto running = static_cast<std::size_t>(
            std::count_if(list.begin(), list.end(), [](const Subagent& s) { return s.state == State::running; }));
        // New entries go to the back, so walking from the front gives up the oldest running ones
        // first. With 51 running, the first becomes stale and the loop stops at 50.
        for (auto& s : list) {
            if (running <= runningLimit) break;
            if (s.state != State::running) continue;
            s.state = State::stale;
            s.endedAt = now;
            --running;
        }
        return;
    }
    case Kind::postToolUse:
    case Kind::postToolUseFailure: {
        if (!isSubagentTool(event.toolName) || !event.toolUseID) return;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const Subagent& s) { return s.id == *event.toolUseID; });
        // The first end counts: an entry already ended, stale ones included, keeps its state and
        // time. One started in the background is not ended by its call returning.
        if (found == list.end() || found->endedAt || found->background) return;
        // The agent backgrounded it on its own: it runs until its stop.
        if (event.launchedInBackground) {
            found->background = true;
            // Stored so that a stop event carrying only the agent id can find this entry.
            found->agentID = event.agentID;
            return;
        }
        found->state = event.kind == Kind::postToolUse ? State::done : State::failed;
        found->endedAt = now;
        trim(list);
        return;
    }
    case Kind::subagentStop: {
        // Gives the first match without an end time, as a pointer into the list; it must not be
        // used after trim, which may replace the elements.
        const auto unended = [&list](auto matches) -> Subagent* {
            const auto found = std::find_if(list.begin(), list.end(),
                                            [&](const Subagent& s) { return !s.endedAt && matches(s); });
            return found == list.end() ? nullptr : &*found;
        };
        Subagent* chosen = nullptr;
        // A tool use id is decisive: if it matches no open entry, the agent id and type are not
        // tried.
        if (event.toolUseID) {
            chosen = unended([&](const Subagent& s) { return s.id == *event.toolUseID; });
        } else {
            if (event.agentID) chosen = unended([&](const Subagent& s) { return s.agentID == event.agentID; });
            if (!chosen && event.agentType) {
                // Last resort, by type. With two running entries of the same type and no agent ids
                // to tell them apart, neither is ended.
                for (auto& s : list) {
                    if (s.state != State::running || s.type != *event.agentType) continue;
                    if (s.agentID && event.agentID && *s.agentID != *event.agentID) continue;  // another one
                    if (chosen) return;  // more than one: no way to tell which stopped
                    chosen = &s;
                }
            }
        }
        if (!chosen) return;
        chosen->state = State::done;
        chosen->endedAt = now;
        trim(list);
        return;
    }
    default: return;
    }
}

void Subagent::trim(std::vector<Subagent>& list)
{
    // Stale entries count as finished here, so they use up the same limit as done and failed ones.
    auto finished = static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const Subagent& s) { return s.state != State::running; }));
    if (finished <= storedLimit) return;
    std::size_t toRemove = finished - storedLimit;
    std::vector<Subagent> kept;
    kept.reserve(list.size() - toRemove);
    // Drops from the front, hence the earliest added finished entries: with 22 finished and a
    // limit of 20, the first two go. Running ones stay wherever they stand, and the order of the
    // rest is kept.
    for (auto& s : list) {
        if (toRemove > 0 && s.state != State::running) {
            --toRemove;
            continue;
        }
        kept.push_back(std::move(s));
    }
    list = std::move(kept);
}

}  // namespace skerrow
