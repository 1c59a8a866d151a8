#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <filesystem>
#include <utility>
#include <vector>

class QSslSocket;

namespace skerrow::test {

/// A self-signed certificate for 127.0.0.1, made with openssl in a folder of the test's.
struct LocalCertificate {
    QSslCertificate certificate;
    QSslKey key;

    /// Empty when openssl failed.
    static LocalCertificate make(const std::filesystem::path& folder);
    bool isNull() const { return certificate.isNull() || key.isNull(); }
};

/// An HTTPS server on 127.0.0.1 that records every request and answers as the test says. Serves on the thread
/// that made it; each connection carries one request.
class LocalHttpsServer : public QTcpServer {
public:
    enum class Behaviour {
        /// Answers at once with `status` and `body`.
        answer,
        /// Reads the request and never answers.
        silent,
        /// Sends the head of a long body, then one byte every 100 ms.
        drip,
        /// Sends the head of a huge body, then body as fast as the client takes it, until it goes or `stop`.
        flood,
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        /// Names in lower case.
        QMap<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    explicit LocalHttpsServer(LocalCertificate certificate);

    /// Listens on a free port of 127.0.0.1.
    bool start();
    QUrl origin() const;

    Behaviour behaviour = Behaviour::answer;
    int status = 200;
    /// Added to every answer's head, each line ending in "\r\n".
    QByteArray extraHeaders;
    /// The body of an answer given at once.
    QByteArray body;
    /// Answers given at once to the requests whose path starts with the key, in place of `status` and `body`.
    QMap<QByteArray, std::pair<int, QByteArray>> answersByPath;

    /// Every request read whole, in order.
    const std::vector<Request>& requests() const { return m_requests; }
    /// Connections accepted, whether or not a request came.
    int connections() const { return m_connections; }
    /// Closes every open connection: ends a silent, dripping or flooding answer.
    void stop();
    /// Answers the requests kept silent so far with `status`.
    void answerSilent();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void readRequest(QSslSocket* socket);
    void respond(QSslSocket* socket);

    LocalCertificate m_certificate;
    std::vector<Request> m_requests;
    QList<QSslSocket*> m_open;
    QList<QPointer<QSslSocket>> m_silent;
    int m_connections = 0;
};

}  // namespace skerrow::test
