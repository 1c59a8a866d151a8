#pragma once

#include "Skerrow/Features/Tray/TrayReferences.h"
#include "SkerrowKit/Features/Tray/DropZone.h"
#include "SkerrowKit/Features/Tray/TrayConvert.h"
#include "SkerrowKit/Features/Tray/TrayNotices.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class Preferences;

namespace BoundedProcess {
class Cancellation;
}

/// The file tray: its one store and "tray.json", the notice of tray work, and the tray's actions (zip,
/// compress, move, convert, read the text), each run off the main thread with the tray busy until its result
/// is in. File look-ups, the file's writes and the actions run on threads of their own, in order; their
/// results come back to the main thread.
class TrayService : public QObject {
    Q_OBJECT

public:
    struct Context {
        Preferences& defaults;
        /// Where "tray.json" lives.
        std::string dataFolder;
        Scheduling& scheduler;
        std::function<Date()> now;
        /// Puts recognised text on the clipboard (main thread).
        std::function<void(const std::string&)> copyToClipboard;
    };

    explicit TrayService(Context context, QObject* parent = nullptr);
    ~TrayService() override;

    /// Newest first; empty until the stored tray has been looked up.
    const std::vector<TrayEntry>& entries() const { return m_entries; }
    const std::optional<TrayNotice>& notice() const { return m_notice; }
    bool busy() const { return m_busy; }
    /// The running zip's share done, 0 to 1; nothing while none runs.
    std::optional<double> progress() const { return m_progress; }
    TraySettings settings() const;
    std::string trayFile() const { return m_dataFolder + "/tray.json"; }

    /// Adds the files, then prunes by the settings.
    void add(const std::vector<std::string>& paths);
    /// Looks every file up again: renamed, moved and deleted files show their state.
    void refresh();
    void remove(const std::string& id);
    void removeAll();
    /// Prunes and keeps or deletes the file as the settings say.
    void applyPreferences();
    /// At quit: the file kept or deleted, and waited for.
    void willQuit();

    /// A drop-zone action on the present files of the tray.
    void trayAction(DropZone zone);
    void perform(DropZone zone, const std::vector<std::string>& files);
    void convert(const std::vector<std::string>& files, TrayConvert::Format format);
    void copyText(const std::vector<std::string>& files);
    void removeBackground(const std::vector<std::string>& files);
    void moveTray(const std::string& folder);
    void showNotice(TrayNotice notice);

    /// Blocks until the work sent off so far is done (its results still come on a later turn).
    void waitForWork();

signals:
    void entriesChanged();
    void noticeChanged();
    void busyChanged();
    void progressChanged();

private:
    struct Job;

    void load();
    void lookUp(std::vector<std::string> paths, std::function<void()> then);
    void publish();
    void save();
    void deleteFile();
    void setBusy(bool busy);
    void setProgress(std::optional<double> progress);
    /// Runs `work` on the action thread and hands its result to `done` on the main thread.
    template <typename Result>
    void run(std::function<Result()> work, std::function<void(Result)> done);
    /// The files made by an action join the tray.
    void addMade(const std::vector<std::string>& made);
    int beginLongWork(std::shared_ptr<BoundedProcess::Cancellation> cancellation);
    bool endLongWork(int token);
    std::vector<std::string> presentFiles() const;

    Preferences& m_preferences;
    const std::string m_dataFolder;
    Scheduling& m_scheduler;
    std::function<void(const std::string&)> m_copyToClipboard;
    TrayReferences m_references;
    TrayStore m_store;
    std::vector<TrayEntry> m_entries;
    bool m_dirty = false;
    /// "trayKeepOnQuit" as last applied.
    bool m_keptOnQuit = true;
    bool m_lookingUp = false;
    bool m_lookedUp = false;
    bool m_refreshAgain = false;
    std::optional<TrayNotice> m_notice;
    CancelAction m_noticeClear;
    bool m_busy = false;
    std::optional<double> m_progress;
    int m_generation = 0;
    std::shared_ptr<BoundedProcess::Cancellation> m_longCancellation;
    QThreadPool m_fileThread;
    QThreadPool m_workThread;
    Liveness m_liveness;
};

}  // namespace skerrow
