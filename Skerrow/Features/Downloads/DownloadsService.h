#pragma once

#include "SkerrowKit/Activity/ActivityItem.h"
#include "SkerrowKit/Features/Downloads/DownloadDurationTracker.h"
#include "SkerrowKit/Features/Downloads/DownloadSnapshot.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

class FolderWatch;
class Preferences;

/// The watch of the downloads folder: the running downloads and the newest arrival for the Home card, and the
/// notice of a long download that ended. Lives on the main thread; the folder is listed on a thread of its own,
/// one scan after another, after each change of the folder's entries and, while the card shows in the open island
/// and something downloads, every 1.5 seconds. Nothing runs while nothing changes.
class DownloadsService : public QObject {
    Q_OBJECT

public:
    static constexpr TimeInterval refreshInterval = 1.5;
    /// A folder that cannot be watched is tried again this long after.
    static constexpr TimeInterval retryAfter = 30;

    struct Context {
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> now;
        /// The user's Downloads folder, watched while the preference names none.
        std::string userDownloads;
        /// A watch of a folder's entries.
        std::function<std::unique_ptr<FolderWatch>()> makeWatch;
    };

    explicit DownloadsService(Context context, QObject* parent = nullptr);
    ~DownloadsService() override;

    /// The notice of a download that ended after a while, for the island.
    std::function<void(const ActivityItem&)> onNotice;

    const DownloadSnapshot& snapshot() const { return m_snapshot; }
    /// The folder the preference "downloadsFolder" names, else the user's Downloads folder.
    std::string folder() const;
    /// The folder of the last watch, whether it took or not.
    const std::optional<std::string>& watched() const { return m_watched; }
    bool isWatching() const { return m_watch != nullptr; }
    bool isStarted() const { return m_started; }
    bool isOpen() const { return m_open; }
    bool isRefreshing() const { return static_cast<bool>(m_tick); }

    /// Begins the watch, once.
    void start();
    /// Whether the card shows in the open island: the regular refresh runs only then. Opening also tries a
    /// watch that failed again.
    void setOpen(bool open);
    /// One more scan.
    void refresh();
    /// The preference may name another folder: the watch moves there.
    void folderPreferenceChanged();

signals:
    void snapshotChanged();

private:
    void rewatch();
    void stopWatch();
    void scheduleRetry();
    void apply(DownloadSnapshot snapshot);
    void tick();

    Context m_context;
    DownloadSnapshot m_snapshot;
    std::unique_ptr<FolderWatch> m_watch;
    std::optional<std::string> m_watched;
    std::optional<std::string> m_lastPath;
    bool m_started = false;
    bool m_open = false;
    DownloadDurationTracker m_durations;
    CancelAction m_tick;
    CancelAction m_retry;
    /// The scans, in order; a scan that a later request overtook before it began is skipped.
    QThreadPool m_queue;
    std::shared_ptr<std::atomic<std::uint64_t>> m_latestScan = std::make_shared<std::atomic<std::uint64_t>>(0);
    Liveness m_alive;
};

}  // namespace skerrow
