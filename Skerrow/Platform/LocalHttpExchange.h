#pragma once

#include "SkerrowKit/Features/Assistant/ModelServerAddress.h"
#include "SkerrowKit/Support/HttpResponseReader.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QIODevice;

namespace skerrow {

/// One HTTP/1.1 exchange with a model server: over TCP (TLS for an https address, the certificate checked), or
/// over a Unix socket. Fully asynchronous on the thread that makes it: it connects on a later turn, reads the
/// reply a slice at a time, and hands the body over as it arrives; nothing of the request or the reply is kept
/// beyond it or written anywhere. Whatever the server sends, the exchange holds at most a slice of it at a time
/// and ends once the reply passes its byte budget or its deadline, telling the log once which bound ended it.
/// Time-outs go by the scheduler: connecting, any silence once connected, and the whole reply. It takes no
/// descriptor that held permission requests may need, and deletes itself once it ended or was cancelled.
class LocalHttpExchange : public QObject {
public:
    struct Request {
        std::string method = "GET";
        /// The base path of the address included.
        std::string path;
        /// JSON, or nothing.
        std::string body;
        /// The body's type, when it is no JSON.
        std::string contentType = "application/json";
        double connectSeconds = 5;
        /// No byte for this long once connected ends the exchange.
        double silenceSeconds = 30;
        /// The whole reply, from the request sent to its last byte.
        double replySeconds = 60;
        /// Every byte of the reply: interim answers, heads, framing and the body, an error's too.
        std::uint64_t replyBytes = 1 << 20;
    };
    enum class Failure {
        /// Nothing accepted the connection in time.
        connect,
        timeout,
        /// The connection ended before the reply did.
        dropped,
        /// The reply is no HTTP.
        malformed,
        /// The reply ran past `replyBytes`.
        tooLarge,
        /// The reply ran past `replySeconds`.
        tooLong,
    };
    struct Handlers {
        std::function<void(const HttpResponseReader::Head&)> head;
        /// Body bytes as they come; false ends the exchange at once, and `end` never runs.
        std::function<bool(std::string_view)> body;
        /// Last, once: nothing when the reply came whole.
        std::function<void(std::optional<Failure>)> end;
    };

    /// The bytes read in one turn of the event loop, and the most the socket holds unread: more wait in the
    /// kernel, and the server with them.
    static constexpr qint64 sliceBytes = 64 * 1024;

    /// Starts on a later turn; no handler runs before this returns.
    static LocalHttpExchange* start(const ModelServerAddress& address, Request request, Scheduling& scheduler,
                                    Handlers handlers, QObject* parent);
    ~LocalHttpExchange() override;

    /// Stops it: no handler runs afterwards.
    void cancel();

private:
    LocalHttpExchange(const ModelServerAddress& address, Request request, Scheduling& scheduler, Handlers handlers,
                      QObject* parent);

    void connectSocket();
    void send();
    void readSlice();
    void peerClosed();
    void socketFailed();
    void keepListening();
    void finish(std::optional<Failure> failure);
    /// The log's line for an exchange that a bound of its own ended.
    void tellBound(Failure failure) const;
    void stop();

    const ModelServerAddress m_address;
    Request m_request;
    Scheduling& m_scheduler;
    Handlers m_handlers;
    QIODevice* m_device = nullptr;
    HttpResponseReader m_reader;
    CancelAction m_timer;
    CancelAction m_deadline;
    bool m_sent = false;
    bool m_headSeen = false;
    bool m_closed = false;
    bool m_readQueued = false;
    bool m_over = false;
};

}  // namespace skerrow
