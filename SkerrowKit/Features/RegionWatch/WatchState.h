#pragma once

#include "SkerrowKit/Features/RegionWatch/ImageFingerprint.h"
#include "SkerrowKit/Support/Date.h"

#include <optional>

namespace skerrow {

/// Where the watched window is, as the window list reports it once a cycle.
enum class WindowPresence { onScreen, hidden, gone };

namespace WindowPresences {
WindowPresence from(bool exists, bool onScreen);
}

/// What a watch tells the user of.
enum class WatchEvent { changed, windowGone };

/// One watch's decisions: samples, presence reports and capture failures folded into events. A change shows in
/// two samples in a row before it counts, and alerts come at most once per cooldown; a change inside the cooldown
/// is told at its end unless the region has gone back to what was last told.
class WatchState {
public:
    enum class Status { watching, gone };

    Status status() const { return m_status; }
    bool isActive() const { return m_status == Status::watching; }
    bool isPaused() const { return m_isPaused; }
    std::optional<Date> changedAt() const { return m_changedAt; }

    std::optional<WatchEvent> ingest(const ImageFingerprint& print, Date now);
    std::optional<WatchEvent> ingestPresence(WindowPresence presence);
    std::optional<WatchEvent> ingestFailure(bool windowExists);
    /// Whole seconds since the last confirmed change, never below 0; none before the first.
    std::optional<int> secondsSinceChange(Date now) const;

    bool operator==(const WatchState&) const = default;

private:
    std::optional<WatchEvent> pendingAlert(Date now);
    bool cooledDown(Date now) const;

    Status m_status = Status::watching;
    std::optional<Date> m_changedAt;
    std::optional<ImageFingerprint> m_reference;
    int m_candidates = 0;
    int m_failures = 0;
    std::optional<Date> m_lastAlert;
    std::optional<ImageFingerprint> m_alertedPrint;
    bool m_pendingAlert = false;
    bool m_isPaused = false;
};

}  // namespace skerrow
