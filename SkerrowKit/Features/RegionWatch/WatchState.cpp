/*
 * Folds one watch's samples, presence reports and capture failures into at most one event per
 * call. Samples are compared with a reference that moves on each confirmed change, while the last
 * alerted picture is kept apart to judge changes that waited out the cooldown. Once the window is
 * gone the state stays gone, and every later input yields nothing.
 */
#include "SkerrowKit/Features/RegionWatch/WatchState.h"

#include "SkerrowKit/Features/RegionWatch/RegionWatch.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

WindowPresence WindowPresences::from(bool exists, bool onScreen)
{
    if (!exists) return WindowPresence::gone;
    return onScreen ? WindowPresence::onScreen : WindowPresence::hidden;
}

bool WatchState::cooledDown(Date now) const { return !m_lastAlert || now - *m_lastAlert >= RegionWatch::cooldown; }

std::optional<WatchEvent> WatchState::ingest(const ImageFingerprint& print, Date now)
{
    if (m_status == Status::gone || m_isPaused) return std::nullopt;
    // A sample that arrives proves capture works, so only failures in an unbroken run add up to
    // maxFailures.
    m_failures = 0;
    if (!m_reference) {
        m_reference = print;
        return std::nullopt;
    }
    if (print.difference(*m_reference) > RegionWatch::threshold) {
        ++m_candidates;
        if (m_candidates >= RegionWatch::confirmations) {
            // The reference moves even when the cooldown holds the alert back; otherwise the same
            // new look would be confirmed again and again.
            m_reference = print;
            m_candidates = 0;
            m_changedAt = now;
            if (cooledDown(now)) {
                m_lastAlert = now;
                m_alertedPrint = print;
                m_pendingAlert = false;
                return WatchEvent::changed;
            }
            m_pendingAlert = true;
        }
    } else {
        m_candidates = 0;
    }
    // Runs on quiet samples too, since a held-back alert falls due with the first sample after the
    // cooldown. After an alert at 0 s and a change confirmed at 4 s, a sample at 10 s tells it.
    return pendingAlert(now);
}

std::optional<WatchEvent> WatchState::pendingAlert(Date now)
{
    if (!m_pendingAlert || !m_lastAlert || !cooledDown(now)) return std::nullopt;
    m_pendingAlert = false;
    if (m_alertedPrint && m_reference->difference(*m_alertedPrint) > RegionWatch::threshold) {
        m_lastAlert = now;
        m_alertedPrint = m_reference;
        return WatchEvent::changed;
    }
    return std::nullopt;  // the region came back to what was last told
}

std::optional<WatchEvent> WatchState::ingestPresence(WindowPresence presence)
{
    if (m_status == Status::gone) return std::nullopt;
    switch (presence) {
    case WindowPresence::gone:
        ++m_failures;
        m_status = Status::gone;
        return WatchEvent::windowGone;
    case WindowPresence::hidden:
        m_isPaused = true;
        // A differing sample from before the window was hidden must not pair with one from after
        // it to confirm a change.
        m_candidates = 0;
        m_failures = 0;
        return std::nullopt;
    case WindowPresence::onScreen:
        if (m_isPaused) {
            m_isPaused = false;
            m_candidates = 0;
            // Failures can be counted while the window is hidden, so the run starts afresh when it
            // returns.
            m_failures = 0;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<WatchEvent> WatchState::ingestFailure(bool windowExists)
{
    if (m_status == Status::gone) return std::nullopt;
    ++m_failures;
    if (!windowExists || m_failures >= RegionWatch::maxFailures) {
        m_status = Status::gone;
        return WatchEvent::windowGone;
    }
    return std::nullopt;
}

std::optional<int> WatchState::secondsSinceChange(Date now) const
{
    if (!m_changedAt) return std::nullopt;
    // Clamped because a clock set back would put the change in the future.
    return std::max(0, int(std::trunc(now - *m_changedAt)));
}

}  // namespace skerrow
