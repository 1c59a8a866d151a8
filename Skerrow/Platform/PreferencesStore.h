#pragma once

#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Preferences.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

#include <memory>

namespace skerrow {

/// The application's preferences: the JSON file store, announced to Qt. Every write and every outside edit of the
/// file emits `changed` once, always queued on the main thread, so that no handler runs in the middle of a write.
/// An outside edit is read once the file has been quiet for `quietTime`: editors that save in place truncate the
/// file and write it in pieces, and a file that is not a JSON object is set aside (and logged) only once it has
/// stayed so for another quiet time.
class PreferencesStore : public QObject {
    Q_OBJECT

public:
    static constexpr TimeInterval quietTime = 0.5;

    /// The store at `path`, timed by the main loop.
    explicit PreferencesStore(const std::string& path, QObject* parent = nullptr);
    PreferencesStore(const std::string& path, std::shared_ptr<Scheduling> scheduler, QObject* parent = nullptr);
    ~PreferencesStore() override;

    Preferences& preferences() { return *m_store; }
    const std::string& path() const { return m_store->path(); }

signals:
    void changed(const QStringList& keys);

private:
    void fileEvent();
    void watch();
    void readWhenQuiet();
    void reload();

    std::unique_ptr<JsonFilePreferences> m_store;
    std::shared_ptr<Scheduling> m_scheduler;
    QFileSystemWatcher m_watcher;
    int m_observer = 0;
    CancelAction m_cancelReload;
    Liveness m_alive;
};

}  // namespace skerrow
