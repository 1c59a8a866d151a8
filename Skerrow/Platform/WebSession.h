#pragma once

#include "SkerrowKit/Support/HttpRequest.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QThread>
#include <QUrl>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skerrow {

/// The app's HTTPS client, in place of an ephemeral URL session: no cookies, no cache, and a redirect is never
/// followed (its own reply ends the request). Transfers run on a thread of the session's own, started by the first
/// request, and their replies' bodies are read there, kept only up to the request's limit, so a slow, huge or
/// silent server never holds up the main thread nor fills memory.
class WebSession {
public:
    /// For tests only, which reach a server on this machine: every request goes to `origin` (scheme, host and
    /// port) instead, and `trusted` certificates are accepted there. Never made from anything a user can set.
    struct TestEndpoint {
        QUrl origin;
        QList<QSslCertificate> trusted;
    };

    struct Configuration {
        /// Seconds without progress after which any transfer fails, whatever its request allows.
        TimeInterval requestTimeout = 60;
        /// Seconds a whole transfer may take.
        TimeInterval resourceTimeout = 7 * 24 * 3600;
        std::optional<TestEndpoint> testEndpoint;
    };

    struct Result {
        /// The HTTP status of the reply, when one came.
        std::optional<long> status;
        /// Why the transfer failed; none when it ended with a reply (of any status).
        std::optional<TransferError> error;
        /// The body, when the request kept one and it was no longer than that.
        std::string body;
        /// The reply's header fields, their names in lower case.
        std::vector<std::pair<std::string, std::string>> headers;

        std::optional<std::string> header(std::string_view lowerCaseName) const;

        /// A whole reply with a status from 200 to 299.
        bool succeeded() const { return !error && status && *status >= 200 && *status <= 299; }
    };

    explicit WebSession(Configuration configuration);
    /// Stops every transfer; their callbacks never run.
    ~WebSession();
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    /// Starts the transfer. `done` runs on the thread that made the session, while `context` still exists.
    void send(const HttpRequest& request, QObject* context, std::function<void(const Result&)> done);

private:
    class Transfers;

    const Configuration m_configuration;
    QThread m_thread;
    Transfers* m_transfers = nullptr;
    /// Lives on the thread that made the session: replies reach their callers through it.
    QObject m_home;
};

}  // namespace skerrow
