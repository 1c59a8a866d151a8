/*
 * Keeps waiting work in a map ordered by deadline and then by order of scheduling, and runs it
 * from the front inside `advance`, on the caller's thread.
 */
#include "tests/support/ManualScheduler.h"

#include <algorithm>
#include <cmath>

namespace skerrow::test {

CancelAction ManualScheduler::schedule(double after, std::function<void()> work)
{
    const double delay = std::isnan(after) || after < 0 ? 0 : after;
    const auto key = std::make_pair(m_state->now + delay, m_state->nextOrder++);
    m_state->queue.emplace(key, std::move(work));
    // Holds the queue weakly; cancelling work that has already run erases nothing, as keys are not
    // reused.
    return [state = std::weak_ptr<State>(m_state), key] {
        if (auto alive = state.lock()) alive->queue.erase(key);
    };
}

void ManualScheduler::advance(double seconds)
{
    const double end = m_state->now + (seconds > 0 ? seconds : 0);
    // Sums of decimal steps drift in the last bits; a deadline within a nanosecond of the end counts as reached.
    constexpr double slack = 1e-9;
    while (!m_state->queue.empty() && m_state->queue.begin()->first.first <= end + slack) {
        // Taken out and the clock set before it runs, so the work can schedule more: a one-second
        // repeat runs three times in `advance(3)`.
        auto entry = m_state->queue.extract(m_state->queue.begin());
        m_state->now = std::max(m_state->now, entry.key().first);
        entry.mapped()();
    }
    m_state->now = std::max(m_state->now, end);
}

std::vector<double> ManualScheduler::deadlines() const
{
    std::vector<double> out;
    for (const auto& [key, work] : m_state->queue) out.push_back(key.first);
    return out;
}

}  // namespace skerrow::test
