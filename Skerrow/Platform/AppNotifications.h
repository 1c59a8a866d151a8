#pragma once

#include <QObject>

namespace skerrow {

/// The program's own in-process notifications, between the settings, the application delegate and the island
/// model. One instance lives for the process; the application hands it to whoever posts or observes.
class AppNotifications : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    /// "com.vardel.brimlet.showOnboarding"
    void showOnboarding();
    /// "com.vardel.brimlet.showFirstOpen"
    void showFirstOpen();
    /// "com.vardel.brimlet.hotkeyRecording": true while a key combination is being recorded.
    void hotkeyRecording(bool recording);
    /// "com.vardel.brimlet.dictateRequested"
    void dictateRequested();
};

}  // namespace skerrow
