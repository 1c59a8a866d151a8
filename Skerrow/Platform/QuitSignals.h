#pragma once

#include <QObject>

class QSocketNotifier;

namespace skerrow {

/// Turns SIGINT, SIGTERM and SIGHUP into an ordinary quit of the application, so that the quit sequence runs and the
/// sockets are removed. The signal handler only writes to a pipe; the quit happens on the main loop.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    /// The signal's number.
    void received(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace skerrow
