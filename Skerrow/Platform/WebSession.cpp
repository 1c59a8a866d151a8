/*
 * Sends HTTP requests on a thread of the session's own and brings each answer back to the thread
 * of `m_home`. `send` starts that thread when needed and queues the request to `Transfers`, which
 * gathers the body under a size limit and two timers and turns the finished reply into a `Result`.
 * The result is queued back, and the callback runs only if its context object still exists.
 * Redirects are not followed, and neither the cache nor stored cookies are used.
 */
#include "Skerrow/Platform/WebSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace skerrow {
namespace {

// The upper bound stays below the largest `int` (2147483647), since converting a larger double
// would be undefined; a negative time becomes 0.
int milliseconds(TimeInterval seconds) { return static_cast<int>(std::clamp(seconds * 1000.0, 0.0, 2'000'000'000.0)); }

/// The original platform's URL-loading code for a failure of the transfer itself.
long urlLoadingCode(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return TransferError::cannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError: return TransferError::networkConnectionLost;
    case QNetworkReply::HostNotFoundError: return TransferError::cannotFindHost;
    case QNetworkReply::TimeoutError: return TransferError::timedOut;
    case QNetworkReply::OperationCanceledError: return TransferError::cancelled;
    case QNetworkReply::SslHandshakeFailedError: return TransferError::secureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return TransferError::notConnectedToInternet;
    default: return TransferError::unknown;
    }
}

// Shared by the reading and finishing handlers of one transfer. `overLimit` without `cut` means
// the transfer runs on to its end while its bytes are dropped.
struct Body {
    std::string bytes;
    bool overLimit = false;
    /// Ended by us at the limit, not by the server or a time-out.
    bool cut = false;
};

WebSession::Result failure(TransferError error) { return {std::nullopt, error, {}, {}}; }

/// Network-layer and proxy errors end a transfer; the others only restate an HTTP status.
bool isTransferFailure(QNetworkReply::NetworkError error) { return error >= 1 && error <= 199; }

}  // namespace

class WebSession::Transfers : public QObject {
public:
    explicit Transfers(const Configuration& configuration) : m_configuration(configuration) {}

    void start(const HttpRequest& request, std::function<void(const Result&)> finished)
    {
        // Made at the first request and not in the constructor, which runs on another thread: a
        // manager must be created on the thread that uses it.
        if (!m_manager) m_manager = new QNetworkAccessManager(this);
        QNetworkRequest networkRequest = prepared(request);
        QNetworkReply* reply = m_manager->sendCustomRequest(networkRequest, QByteArray::fromStdString(request.method),
                                                            QByteArray::fromStdString(request.body));
        // Both timers are children of the reply, so they go when it is deleted.
        auto* idle = new QTimer(reply);
        idle->setSingleShot(true);
        // The shorter of the two limits applies, and each sign of progress starts it again. The
        // `whole` timer is never restarted, so a body that trickles in still ends.
        idle->setInterval(milliseconds(std::min(request.timeout, m_configuration.requestTimeout)));
        auto* whole = new QTimer(reply);
        whole->setSingleShot(true);
        whole->setInterval(milliseconds(m_configuration.resourceTimeout));
        auto timedOut = std::make_shared<bool>(false);
        const auto expire = [reply, timedOut] {
            *timedOut = true;
            reply->abort();
        };
        connect(idle, &QTimer::timeout, reply, expire);
        connect(whole, &QTimer::timeout, reply, expire);
        const auto progressed = [idle] { idle->start(); };
        connect(reply, &QNetworkReply::uploadProgress, idle, progressed);
        connect(reply, &QNetworkReply::downloadProgress, idle, progressed);
        connect(reply, &QNetworkReply::metaDataChanged, idle, progressed);
        // What lies beyond the request's limit is dropped as it comes, so a huge body never fills memory.
        auto body = std::make_shared<Body>();
        connect(reply, &QIODevice::readyRead, reply,
                [reply, body, limit = request.keepBody, end = request.endPastLimit] {
                    // Read even past the limit, or the unread bytes would pile up in the reply.
                    const QByteArray bytes = reply->readAll();
                    if (body->overLimit) return;
                    // With a limit of 1000 and 900 bytes held, 100 more are kept; 101 more drop
                    // the whole body, so a shortened one is never handed on.
                    if (body->bytes.size() + static_cast<std::size_t>(bytes.size()) > limit) {
                        body->overLimit = true;
                        body->bytes.clear();
                        if (end) {
                            body->cut = true;
                            reply->abort();
                        }
                        return;
                    }
                    body->bytes.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                });
        connect(reply, &QNetworkReply::finished, this, [reply, timedOut, body, finished = std::move(finished)] {
            // A transfer cut at the limit answers as one read to its end would: its status, without the body.
            Result answer = body->cut ? Result{statusOf(*reply), std::nullopt, {}, {}} : result(*reply, *timedOut);
            if (!answer.error) {
                if (!body->overLimit) answer.body = std::move(body->bytes);
                for (const auto& [name, value] : reply->rawHeaderPairs()) {
                    // Names are lowered here because `header` compares them exactly.
                    answer.headers.emplace_back(name.toLower().toStdString(), value.toStdString());
                }
            }
            finished(answer);
            // The reply is still emitting its signal, so it cannot be deleted on the spot.
            reply->deleteLater();
        });
        // Started by hand so that connecting, before any progress signal, counts too.
        idle->start();
        whole->start();
    }

private:
    QNetworkRequest prepared(const HttpRequest& request) const
    {
        QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
        // Only scheme, host and port are replaced; path and query stay those of the request.
        if (m_configuration.testEndpoint) {
            const QUrl& origin = m_configuration.testEndpoint->origin;
            url.setScheme(origin.scheme());
            url.setHost(origin.host());
            url.setPort(origin.port());
        }
        QNetworkRequest networkRequest(url);
        for (const auto& [name, value] : request.headers) {
            networkRequest.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        }
        // A redirect comes back to the caller as an ordinary answer with its 3xx status and
        // headers.
        networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (m_configuration.testEndpoint) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            // Added to the system's certificates, not in place of them, and for this request only.
            tls.addCaCertificates(m_configuration.testEndpoint->trusted);
            networkRequest.setSslConfiguration(tls);
        }
        return networkRequest;
    }

    static std::optional<long> statusOf(const QNetworkReply& reply)
    {
        const QVariant code = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return code.isValid() ? std::optional<long>(code.toInt()) : std::nullopt;
    }

    static Result result(const QNetworkReply& reply, bool timedOut)
    {
        // Asked first, because an aborted reply carries the error of a cancelled one.
        if (timedOut) return failure({TransferError::Domain::urlLoading, TransferError::timedOut});
        const std::optional<long> status = statusOf(reply);
        const auto error = reply.error();
        if (error == QNetworkReply::NoError) {
            if (!status) return failure({TransferError::Domain::other, TransferError::unknown});
            return {status, std::nullopt, {}, {}};
        }
        if (isTransferFailure(error)) {
            return failure({TransferError::Domain::urlLoading, urlLoadingCode(error)});
        }
        // A 404 arrives here as an error of the reply outside 1 to 199; it is an answer with a
        // status, not a failure.
        if (status) return {status, std::nullopt, {}, {}};
        return failure({TransferError::Domain::other, static_cast<long>(error)});
    }

    const Configuration m_configuration;
    QNetworkAccessManager* m_manager = nullptr;
};

std::optional<std::string> WebSession::Result::header(std::string_view lowerCaseName) const
{
    for (const auto& [name, value] : headers) {
        if (name == lowerCaseName) return value;
    }
    return std::nullopt;
}

WebSession::WebSession(Configuration configuration) : m_configuration(std::move(configuration))
{
    m_transfers = new Transfers(m_configuration);
    // Moved before the thread starts, and made without a parent, since Qt does not move an object
    // that has one.
    m_transfers->moveToThread(&m_thread);
    // Deferred deletions still run as the thread finishes, so the object and its manager end on
    // the thread that used them.
    QObject::connect(&m_thread, &QThread::finished, m_transfers, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("brimlet.web"));
}

WebSession::~WebSession()
{
    // A session never sent through has no thread to end its transfers object.
    if (!m_thread.isRunning()) {
        delete m_transfers;
        return;
    }
    m_thread.quit();
    // The thread must have ended before `m_thread` is destroyed.
    m_thread.wait();
}

void WebSession::send(const HttpRequest& request, QObject* context, std::function<void(const Result&)> done)
{
    // Most sessions wait long for their first request, some for ever: the thread starts with it.
    if (!m_thread.isRunning()) m_thread.start();
    // A null context, or one destroyed meanwhile, means `done` is never called.
    QPointer<QObject> caller(context);
    QObject* home = &m_home;
    auto finished = [home, caller, done = std::move(done)](const Result& result) {
        QMetaObject::invokeMethod(
            home,
            [caller, done, result] {
                if (caller) done(result);
            },
            Qt::QueuedConnection);
    };
    // The request is copied into the queued call, so the caller's may go as soon as `send`
    // returns.
    QMetaObject::invokeMethod(
        m_transfers,
        [transfers = m_transfers, request, finished = std::move(finished)]() mutable {
            transfers->start(request, std::move(finished));
        },
        Qt::QueuedConnection);
}

}  // namespace skerrow
