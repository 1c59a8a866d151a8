/*
 * Fetches one https address into memory and hands the body, or nothing, to a callback. A refused
 * address is answered through the scheduler; any other becomes a request whose size check,
 * deadline and finish handler all meet in one shared ending, which calls back once.
 */
#include "Skerrow/Platform/CoverDownload.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QUrl>

#include <memory>

namespace skerrow {

CoverDownload::CoverDownload(Scheduling& scheduler) : m_scheduler(scheduler) { m_network.setCache(nullptr); }

CoverDownload::~CoverDownload()
{
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>()) {
        // abort() emits finished, so the handlers are cut off before it.
        reply->disconnect();
        reply->abort();
    }
}

void CoverDownload::fetch(const std::string& address, std::function<void(std::optional<QByteArray>)> done)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // Plain http would let anyone on the way hand us the bytes we decode.
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty()) {
        m_scheduler.schedule(0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // In milliseconds: 10 s gives 10000. It bounds a silence in the transfer, not its whole
    // length; the scheduled deadline below does that.
    request.setTransferTimeout(int(deadline * 1000));
    if (!m_trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(m_trusted);
        request.setSslConfiguration(ssl);
    }
    QPointer<QNetworkReply> reply = m_network.get(request);
    auto finish = std::make_shared<std::function<void(std::optional<QByteArray>)>>(std::move(done));
    // The first caller takes the callback out of the shared holder; a later one, such as a
    // deadline that fires after an oversized body, finds it empty and returns. Emptying it before
    // abort() also keeps a nested call from answering twice.
    const auto end = [reply, finish](std::optional<QByteArray> body) {
        if (!*finish) return;
        auto callback = std::exchange(*finish, nullptr);
        if (reply) {
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
        callback(std::move(body));
    };
    const CancelAction cancel = m_scheduler.schedule(deadline, [end] { end(std::nullopt); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, end] {
        // Nothing is read before the end, so this is the whole body received so far.
        if (reply->bytesAvailable() > limit) end(std::nullopt);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, end, cancel] {
        cancel();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) return end(std::nullopt);
        // One byte past the limit tells a body of exactly 5,242,880 bytes, which is taken, from a
        // longer one.
        QByteArray body = reply->read(limit + 1);
        if (body.size() > limit) return end(std::nullopt);
        end(std::move(body));
    });
}

}  // namespace skerrow
