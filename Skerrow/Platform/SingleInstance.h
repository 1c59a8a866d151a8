#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace skerrow {

/// One running Brimlet per user. The first process holds a lock and listens on an owner-only socket; a later
/// process hands its launch arguments over that socket and exits. Only a peer of the same user is listened to.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    /// `folder` holds the lock and the socket; it is created owner-only.
    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// True when this process is the first one: it then listens. False when another one runs.
    bool claim();

    /// Hands the arguments to the running process; true when it took them.
    bool forward(const QStringList& arguments, int timeoutMs = 3000) const;

    QString socketPath() const;

    /// "$XDG_RUNTIME_DIR/brimlet" when that variable is an absolute path, else "run" in the config folder.
    static QString defaultFolder();

    /// The largest message a peer may send.
    static constexpr qint64 maxMessage = 64 * 1024;
    /// Connections open at once; a newer one is closed at once. A launch sends one message and goes.
    static constexpr int maxConnections = 32;
    /// A connection that has not ended its message within this is closed, so silent ones cannot fill the cap.
    static constexpr int messageDeadlineMs = 5000;

signals:
    /// Another launch of the program, with its arguments (the program path first).
    void launched(const QStringList& arguments);

private:
    void accept();

    QString m_folder;
    int m_lock = -1;
    QLocalServer* m_server = nullptr;
    int m_open = 0;
};

}  // namespace skerrow
