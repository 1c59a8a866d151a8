#pragma once

#include "SkerrowKit/Support/AtomicFile.h"

#include <QObject>

#include <string>

class QSocketNotifier;

namespace skerrow {

/// Tells when anything in one folder changes: an entry created, written, touched, renamed in or out, removed.
/// Says nothing about what changed; the listener looks for itself. Stays on the folder it was given, even when
/// that folder is renamed or removed, and says so once (`gone`).
class FolderWatch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Starts reporting the folder's changes, once per object; the reason when it cannot watch it.
    virtual FileError watch(const std::string& folder) = 0;

signals:
    /// Some change, or a burst of them, happened.
    void changed();
    /// The folder itself was removed or moved away; nothing more comes.
    void gone();
};

/// The kernel's folder watch (inotify), read on the main loop.
class InotifyFolderWatch : public FolderWatch {
    Q_OBJECT

public:
    enum class Changes {
        /// Writes into the files too: editors save in place.
        all,
        /// Entries coming, going, renamed, touched or closed after writing, but not every write into a file: a
        /// download growing by chunks would report each one.
        entries,
    };

    explicit InotifyFolderWatch(Changes changes = Changes::all, QObject* parent = nullptr)
        : FolderWatch(parent), m_changes(changes)
    {
    }
    ~InotifyFolderWatch() override;

    FileError watch(const std::string& folder) override;

private:
    void drain();

    const Changes m_changes;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    bool m_gone = false;
};

}  // namespace skerrow
