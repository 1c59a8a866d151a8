#pragma once

#include "SkerrowKit/Support/Preferences.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

#include <memory>

namespace skerrow {

/// The application's preferences: the JSON file store, announced to Qt. Every write and every outside edit of the
/// file emits `changed` once, always queued on the main thread, so that no handler runs in the middle of a write.
class PreferencesStore : public QObject {
    Q_OBJECT

public:
    /// The store at `path`; a file that is no JSON object is set aside (and logged) and the store starts empty.
    explicit PreferencesStore(const std::string& path, QObject* parent = nullptr);
    ~PreferencesStore() override;

    Preferences& preferences() { return *m_store; }
    const std::string& path() const { return m_store->path(); }

signals:
    void changed(const QStringList& keys);

private:
    void fileEvent();
    void watch();

    std::unique_ptr<JsonFilePreferences> m_store;
    QFileSystemWatcher m_watcher;
    int m_observer = 0;
};

}  // namespace skerrow
