/*
 * Runs an HTTPS server on a free loopback port from the test's own event loop, with a throwaway
 * certificate made by the openssl command. Bytes from an accepted socket gather in a property on
 * it until head and body are complete; then the request is recorded and answered as `behaviour`
 * says at that moment. `m_open` holds the sockets `stop` has to abort, `m_silent` those waiting
 * for `answerSilent`. Call `start` before `origin`, which needs the port.
 */
#include "tests/support/LocalHttpsServer.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTimer>

#include <utility>

namespace skerrow::test {
namespace {

constexpr qint64 chunk = 64 * 1024;
/// The most a flood sends: far beyond any time-out of a test, yet bounded.
constexpr qint64 floodLimit = qint64(2) * 1024 * 1024 * 1024;

// `extra` sits right before the closing blank line, so a last line without its own line break
// would swallow it and leave the head unfinished.
QByteArray head(int status, qint64 length, const QByteArray& extra)
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Status\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(length) +
           "\r\nConnection: close\r\n" + extra + "\r\n";
}

}  // namespace

// Waits up to 20 seconds for openssl, then reads back the PEM files it wrote. A time-out, a
// non-zero exit code or an unreadable file gives the empty pair, which `isNull` reports.
LocalCertificate LocalCertificate::make(const std::filesystem::path& folder)
{
    const QString key = QString::fromStdString((folder / "server.key").string());
    const QString certificate = QString::fromStdString((folder / "server.crt").string());
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), certificate});
    const LocalCertificate none;
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0) return none;
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly)) return none;
    return {QSslCertificate(certificateFile.readAll(), QSsl::Pem), QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem)};
}

LocalHttpsServer::LocalHttpsServer(LocalCertificate certificate) : m_certificate(std::move(certificate)) {}

bool LocalHttpsServer::start() { return listen(QHostAddress::LocalHost, 0); }

QUrl LocalHttpsServer::origin() const { return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(serverPort())); }

void LocalHttpsServer::stop()
{
    // `abort` can emit `disconnected` before it returns, and that handler takes the socket out of
    // `m_open`, so the loop walks a copy.
    const auto open = m_open;
    for (QSslSocket* socket : open) socket->abort();
}

void LocalHttpsServer::answerSilent()
{
    // Emptied first, so a second call does not answer the same sockets again. A client whose
    // socket was deleted meanwhile shows as null.
    const auto silent = std::exchange(m_silent, {});
    for (const auto& socket : silent) {
        if (!socket) continue;
        socket->write(head(status, 0, extraHeaders));
        socket->disconnectFromHost();
    }
}

void LocalHttpsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    ++m_connections;
    m_open.append(socket);
    socket->setLocalCertificate(m_certificate.certificate);
    socket->setPrivateKey(m_certificate.key);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { readRequest(socket); });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] {
        m_open.removeAll(socket);
        socket->deleteLater();
    });
    // Errors that leave the connection up are passed over. One that ends it cleans up here too, in
    // case `disconnected` does not follow; both handlers may run, as removal and `deleteLater` can
    // be repeated.
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        if (socket->state() != QAbstractSocket::UnconnectedState) return;
        m_open.removeAll(socket);
        socket->deleteLater();
    });
    socket->startServerEncryption();
}

void LocalHttpsServer::readRequest(QSslSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const auto end = buffer.indexOf("\r\n\r\n");
    if (end < 0 || socket->property("answered").toBool()) return;
    Request request;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const auto colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qint64 length = request.headers.value("content-length", "0").toLongLong();
    // The blank line's four bytes are not body: with `end` at 100 and a length of 20, the buffer
    // must reach 124 bytes. Until then the next `readyRead` tries again.
    if (buffer.size() - (end + 4) < length) return;
    request.body = buffer.mid(end + 4, length);
    m_requests.push_back(request);
    socket->setProperty("answered", true);
    respond(socket);
}

void LocalHttpsServer::respond(QSslSocket* socket)
{
    switch (behaviour) {
    case Behaviour::answer: {
        auto answer = std::pair{status, body};
        // The map runs in key order and a later match overwrites, so the longest prefix wins: for
        // `/a/b/c`, the key `/a/b` comes after `/a` and replaces it.
        for (auto it = answersByPath.cbegin(); it != answersByPath.cend(); ++it) {
            if (m_requests.back().path.startsWith(it.key())) answer = it.value();
        }
        socket->write(head(answer.first, answer.second.size(), extraHeaders) + answer.second);
        socket->disconnectFromHost();
        break;
    }
    case Behaviour::silent: m_silent.append(socket); break;
    case Behaviour::drip: {
        socket->write(head(status, 1'000'000, extraHeaders));
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] {
            // The client may have given up and closed before the socket is reaped.
            if (socket->isOpen()) socket->write("x");
        });
        timer->start(100);
        break;
    }
    case Behaviour::flood: {
        socket->write(head(status, floodLimit, extraHeaders));
        auto sent = std::make_shared<qint64>(0);
        const QByteArray body(chunk, 'x');
        const auto more = [socket, sent, body] {
            if (!socket->isOpen()) return;
            // Adds a chunk while no more than 256 KiB wait to leave, so a client that stops
            // reading does not make the queue grow up to the whole limit.
            if (socket->encryptedBytesToWrite() + socket->bytesToWrite() > 4 * chunk || *sent >= floodLimit) return;
            socket->write(body);
            *sent += chunk;
        };
        connect(socket, &QSslSocket::encryptedBytesWritten, socket, more);
        more();
        break;
    }
    }
}

}  // namespace skerrow::test
