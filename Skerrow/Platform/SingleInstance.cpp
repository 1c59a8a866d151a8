/*
 * Decides by a file lock which process is first, and lets later ones pass it their launch
 * arguments as a JSON object over a local socket. claim() takes the lock and starts listening;
 * forward(), called in another process with the same folder, connects and writes. accept() gathers
 * the bytes of each connection and emits launched() only after the peer disconnects, because the
 * end of the connection is what ends a message. The lock stays held until the destructor.
 */
#include "Skerrow/Platform/SingleInstance.h"

#include "SkerrowKit/Support/UserFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skerrow {
namespace {
Q_LOGGING_CATEGORY(instanceLog, "com.vardel.brimlet.instance")

bool samePeerUser(const QLocalSocket& socket)
{
    // The kernel records these credentials for the connection, so they don't depend on anything
    // the peer writes. A failed query counts as another user.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) !=
        0) {
        return false;
    }
    return credentials.uid == ::getuid();
}
}  // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance()
{
    // Only a successful claim() creates m_server, so a process that lost the race never deletes
    // the running one's socket. The file goes before the lock is released; the other way round, a
    // new first process could lose the socket it had just made.
    if (m_server) {
        m_server->close();
        QFile::remove(socketPath());
    }
    if (m_lock >= 0) ::close(m_lock);
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/'))) return QDir::cleanPath(runtime) + QStringLiteral("/brimlet");
    return QString::fromStdString(UserFolders::fromEnvironment().configFolder()) + QStringLiteral("/run");
}

QString SingleInstance::socketPath() const { return m_folder + QStringLiteral("/instance.sock"); }

bool SingleInstance::claim()
{
    QDir().mkpath(m_folder);
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    const QByteArray lockPath = QFile::encodeName(m_folder + QStringLiteral("/instance.lock"));
    m_lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB makes a second process fail at once instead of waiting. The kernel drops the lock
    // when its holder dies, even in a crash, so a leftover lock file blocks nobody.
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        if (m_lock >= 0) ::close(m_lock);
        m_lock = -1;
        return false;
    }
    // We hold the lock, so a socket file left here belongs to a process that is gone.
    if (QFile::exists(socketPath())) {
        qCInfo(instanceLog, "removed the socket of an earlier run that did not end cleanly");
        // Listening on a path that still exists would fail, so the old file has to go first.
        QLocalServer::removeServer(socketPath());
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    // The lock alone decides who is first: without a socket this process still runs as the first
    // one, but later launches cannot reach it.
    if (!m_server->listen(socketPath())) {
        qCWarning(instanceLog, "cannot listen for later launches: %s", qPrintable(m_server->errorString()));
    }
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (!samePeerUser(*socket)) {
            qCWarning(instanceLog, "refused a launch message from another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        if (m_open >= maxConnections) {
            qCWarning(instanceLog, "refused a launch message: %d connections are open already", m_open);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_open;
        // Counting down on destruction covers every way a connection can end, so each increment is
        // matched once.
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        // Empty once the message is given up: too large, or not ended within the deadline.
        auto buffer = std::make_shared<std::optional<QByteArray>>(QByteArray());
        // The buffer is emptied before abort(), which can emit disconnected straight away; that
        // handler then finds no message and doesn't parse a partial one.
        const auto giveUp = [socket, buffer](const char* why) {
            qCWarning(instanceLog, "dropped a launch message %s", why);
            buffer->reset();
            socket->abort();
            socket->deleteLater();
        };
        connect(socket, &QLocalSocket::readyRead, this, [socket, buffer, giveUp] {
            if (!*buffer) return;
            (*buffer)->append(socket->readAll());
            if ((*buffer)->size() > maxMessage) giveUp("that was too large");
        });
        // With the socket as context, the timer dies with it and cannot fire on a deleted
        // connection.
        QTimer::singleShot(messageDeadlineMs, socket, [buffer, giveUp] {
            if (*buffer) giveUp("that did not end in time");
        });
        // The last bytes may arrive together with the disconnect, so what is left is read here and
        // the size limit checked again.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            socket->deleteLater();
            if (!*buffer) return;
            (*buffer)->append(socket->readAll());
            if ((*buffer)->size() > maxMessage) return;
            const QJsonDocument document = QJsonDocument::fromJson(**buffer);
            const QJsonValue list = document.object().value(QStringLiteral("arguments"));
            // Text that isn't valid JSON gives an empty object, whose missing value is no array,
            // so it ends here as well.
            if (!list.isArray()) return;
            QStringList arguments;
            for (const QJsonValue& value : list.toArray()) {
                // One entry that isn't a string drops the whole message; a partial argument list
                // is never emitted.
                if (!value.isString()) return;
                arguments << value.toString();
            }
            emit launched(arguments);
        });
    }
}

bool SingleInstance::forward(const QStringList& arguments, int timeoutMs) const
{
    const QByteArray message = QJsonDocument(
                                   QJsonObject{{QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)}})
                                   .toJson(QJsonDocument::Compact);
    // The first process may still be starting: try until it listens or the time is up.
    QElapsedTimer clock;
    clock.start();
    // Each round waits up to 500 ms for a connection and then pauses 50 ms. The time is checked
    // only between rounds, so the last one may run past timeoutMs.
    while (clock.elapsed() < timeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(500)) {
            socket.write(message);
            if (!socket.waitForBytesWritten(timeoutMs)) return false;
            // Disconnecting tells the receiver that the message is complete. No reply is read.
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

}  // namespace skerrow
