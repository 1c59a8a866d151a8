#pragma once

#include <QObject>

#include <string>

class QSocketNotifier;

namespace skerrow {

/// Tells when a camera device is opened or closed by any process, or a camera comes or goes: the kernel's file
/// watch (inotify) on each device and on their folder. Says nothing about who; the listener looks for itself.
class CameraUseWatch : public QObject {
    Q_OBJECT

public:
    /// The devices are the files of `folder` whose names begin with `name`: "/dev" and "video".
    CameraUseWatch(std::string folder, std::string name, QObject* parent = nullptr);
    ~CameraUseWatch() override;

    /// Starts reporting; false, and nothing is reported, when the folder or a device there cannot be watched.
    bool start();
    void stop();
    bool isWatching() const { return m_fd >= 0; }

signals:
    void changed();

private:
    bool add(const std::string& entry);
    void drain();

    const std::string m_folder;
    const std::string m_name;
    int m_fd = -1;
    int m_folderWatch = -1;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace skerrow
