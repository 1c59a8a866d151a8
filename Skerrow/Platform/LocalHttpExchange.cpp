/*
 * Sends one HTTP/1.1 request over a Unix socket, TCP or TLS and passes the reply to handlers as it
 * arrives, on the event loop. connectSocket runs a turn after construction, send writes the
 * request once the connection is ready, and keepListening queues readSlice, which feeds the parser
 * and calls the head and body handlers. Failures, time limits and a complete reply meet in finish,
 * which reports the end once; cancel and the destructor stop without reporting. m_over marks the
 * end and is checked again after handlers, which may cancel from inside.
 */
#include "Skerrow/Platform/LocalHttpExchange.h"

#include "Skerrow/Platform/DescriptorLimit.h"
#include "SkerrowKit/Agents/HookSocket.h"

#include <QLocalSocket>
#include <QLoggingCategory>
#include <QSslSocket>
#include <QTcpSocket>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(exchangeLog, "com.vardel.brimlet.localmodel")

}  // namespace

// The exchange deletes itself once it finishes or is cancelled, so the caller must let go of the
// pointer when the end handler runs or after its own cancel.
LocalHttpExchange* LocalHttpExchange::start(const ModelServerAddress& address, Request request, Scheduling& scheduler,
                                            Handlers handlers, QObject* parent)
{
    return new LocalHttpExchange(address, std::move(request), scheduler, std::move(handlers), parent);
}

// m_reader takes its byte limit from the stored m_request, which must therefore be initialised
// before it; the parameter has been moved from by then.
LocalHttpExchange::LocalHttpExchange(const ModelServerAddress& address, Request request, Scheduling& scheduler,
                                     Handlers handlers, QObject* parent)
    : QObject(parent),
      m_address(address),
      m_request(std::move(request)),
      m_scheduler(scheduler),
      m_handlers(std::move(handlers)),
      m_reader(m_request.replyBytes)
{
    // A socket may fail inside its connect call: on a later turn that reaches no caller still in its own call.
    QMetaObject::invokeMethod(this, &LocalHttpExchange::connectSocket, Qt::QueuedConnection);
}

LocalHttpExchange::~LocalHttpExchange() { stop(); }

// Ends without calling the end handler. Deletion is deferred, so a handler may call this while
// readSlice is still running.
void LocalHttpExchange::cancel()
{
    if (m_over) return;
    stop();
    deleteLater();
}

void LocalHttpExchange::connectSocket()
{
    if (m_over) return;
    // A request held open waits on its two descriptors for the user's answer; a model's reply is worth less.
    if (!HookSocket::leavesRoomToHold(DescriptorLimit::lowestFree(), DescriptorLimit::current())) {
        qCWarning(exchangeLog, "servidor de modelo: conexão não aberta, os descritores livres são dos pedidos de "
                               "permissão");
        return finish(Failure::connect);
    }
    // This limit covers the TLS handshake too, as keepListening replaces the timer only after the
    // request was sent.
    m_timer = m_scheduler.schedule(m_request.connectSeconds, [this] { finish(Failure::connect); });
    if (m_address.kind == ModelServerAddress::Kind::unixSocket) {
        auto* socket = new QLocalSocket(this);
        // Caps what the socket buffers at one slice, so a fast server is held back until readSlice
        // has taken it.
        socket->setReadBufferSize(sliceBytes);
        m_device = socket;
        connect(socket, &QLocalSocket::connected, this, &LocalHttpExchange::send);
        connect(socket, &QLocalSocket::disconnected, this, &LocalHttpExchange::peerClosed);
        connect(socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
            if (error == QLocalSocket::PeerClosedError) peerClosed();
            else socketFailed();
        });
        connect(socket, &QIODevice::readyRead, this, &LocalHttpExchange::keepListening);
        socket->connectToServer(QString::fromStdString(m_address.socketPath));
        return;
    }
    QTcpSocket* socket = m_address.tls ? new QSslSocket(this) : new QTcpSocket(this);
    socket->setReadBufferSize(sliceBytes);
    m_device = socket;
    connect(socket, &QAbstractSocket::disconnected, this, &LocalHttpExchange::peerClosed);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError) peerClosed();
        else socketFailed();
    });
    connect(socket, &QIODevice::readyRead, this, &LocalHttpExchange::keepListening);
    const QString host = QString::fromStdString(m_address.host);
    const auto port = static_cast<quint16>(m_address.port);
    // TLS waits for encrypted, since connected comes before the handshake is done.
    if (auto* tls = qobject_cast<QSslSocket*>(socket)) {
        // The system's trusted authorities and the host's name are checked, as for any web request.
        connect(tls, &QSslSocket::encrypted, this, &LocalHttpExchange::send);
        tls->connectToHostEncrypted(host, port);
    } else {
        connect(socket, &QAbstractSocket::connected, this, &LocalHttpExchange::send);
        socket->connectToHost(host, port);
    }
}

void LocalHttpExchange::send()
{
    if (m_over || m_sent) return;
    m_sent = true;
    std::string bytes = m_request.method + " " + m_request.path + " HTTP/1.1\r\nHost: " + m_address.hostField() +
                        "\r\nUser-Agent: brimlet\r\nAccept: */*\r\nConnection: close\r\n";
    if (!m_request.body.empty()) {
        bytes += "Content-Type: " + m_request.contentType +
                 "\r\nContent-Length: " + std::to_string(m_request.body.size()) + "\r\n";
    }
    bytes += "\r\n";
    bytes += m_request.body;
    // The texts stay only in the socket's own buffer until they are sent.
    m_request.body.clear();
    m_request.body.shrink_to_fit();
    m_device->write(bytes.data(), static_cast<qint64>(bytes.size()));
    // Runs from the request to the end of the reply and is never restarted, unlike m_timer, so a
    // server that trickles bytes still meets a limit.
    m_deadline = m_scheduler.schedule(m_request.replySeconds, [this] { finish(Failure::tooLong); });
    keepListening();
}

// Restarts the silence limit at each arrival and keeps at most one readSlice queued. Bytes that
// come before the request is sent wait in the socket until send calls this.
void LocalHttpExchange::keepListening()
{
    if (m_over || !m_sent) return;
    if (m_timer) m_timer();
    m_timer = m_scheduler.schedule(m_request.silenceSeconds, [this] { finish(Failure::timeout); });
    if (!m_readQueued && m_device->bytesAvailable() > 0) {
        m_readQueued = true;
        QMetaObject::invokeMethod(this, &LocalHttpExchange::readSlice, Qt::QueuedConnection);
    }
}

// Handles one slice per turn of the event loop, so a long reply leaves room for other events.
void LocalHttpExchange::readSlice()
{
    m_readQueued = false;
    if (m_over) return;
    const QByteArray bytes = m_device->read(sliceBytes);
    if (!bytes.isEmpty()) {
        std::string body;
        m_reader.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), body);
        const auto state = m_reader.state();
        if (!m_headSeen && state != HttpResponseReader::State::head && state != HttpResponseReader::State::failed) {
            m_headSeen = true;
            if (m_handlers.head) m_handlers.head(m_reader.head());
            if (m_over) return;
        }
        // Body bytes are handed over before the state is acted on, so the last ones precede the
        // end. A false answer cancels, and then no end is reported.
        if (!body.empty() && m_handlers.body && !m_handlers.body(body)) return cancel();
        if (m_over) return;
        if (state == HttpResponseReader::State::done) return finish(std::nullopt);
        if (state == HttpResponseReader::State::failed)
            return finish(m_reader.overBudget() ? Failure::tooLarge : Failure::malformed);
    }
    if (m_device->bytesAvailable() > 0) {
        m_readQueued = true;
        QMetaObject::invokeMethod(this, &LocalHttpExchange::readSlice, Qt::QueuedConnection);
        return;
    }
    // The peer has closed and the buffer is empty. The parser decides whether the close completes
    // the reply; if not, the reply was cut short and counts as dropped.
    if (m_closed) {
        m_reader.close();
        finish(m_reader.state() == HttpResponseReader::State::done ? std::nullopt : std::optional(Failure::dropped));
    }
}

void LocalHttpExchange::peerClosed()
{
    // Both the error and the disconnected signal can announce one close; the second changes
    // nothing. A close before the request was sent counts as a failed connection.
    if (m_over || m_closed) return;
    if (!m_sent) return finish(Failure::connect);
    m_closed = true;
    // What came before the end is still read, a slice at a time.
    if (!m_readQueued) {
        m_readQueued = true;
        QMetaObject::invokeMethod(this, &LocalHttpExchange::readSlice, Qt::QueuedConnection);
    }
}

void LocalHttpExchange::socketFailed() { finish(m_sent ? Failure::dropped : Failure::connect); }

void LocalHttpExchange::finish(std::optional<Failure> failure)
{
    if (m_over) return;
    if (failure == Failure::tooLarge || failure == Failure::tooLong) tellBound(*failure);
    // Moved to a local and called last, so the handler finds the exchange already over and may
    // even destroy it.
    auto end = std::move(m_handlers.end);
    stop();
    deleteLater();
    if (end) end(failure);
}

void LocalHttpExchange::tellBound(Failure failure) const
{
    if (failure == Failure::tooLarge) {
        qCWarning(exchangeLog, "servidor de modelo: resposta a %s encerrada ao passar de %llu bytes",
                  m_request.path.c_str(), static_cast<unsigned long long>(m_request.replyBytes));
    } else {
        qCWarning(exchangeLog, "servidor de modelo: resposta a %s encerrada ao passar de %g s", m_request.path.c_str(),
                  m_request.replySeconds);
    }
}

void LocalHttpExchange::stop()
{
    if (m_over) return;
    // The handlers stay until the exchange goes: one of them may be the caller of this.
    m_over = true;
    if (m_timer) std::exchange(m_timer, nullptr)();
    if (m_deadline) std::exchange(m_deadline, nullptr)();
    if (m_device) {
        // Disconnected before aborting, so that the signals of abort do not come back as a close
        // or a failure.
        m_device->disconnect(this);
        if (auto* socket = qobject_cast<QAbstractSocket*>(m_device)) socket->abort();
        else if (auto* local = qobject_cast<QLocalSocket*>(m_device)) local->abort();
    }
}

}  // namespace skerrow
