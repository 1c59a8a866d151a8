#include "Skerrow/Platform/CoverDownload.h"

#include <QPointer>
#include <QUrl>

#include <memory>
#include <utility>

namespace skerrow {

WebSession::Configuration CoverDownload::webConfiguration()
{
    return {.requestTimeout = deadline, .resourceTimeout = deadline, .testEndpoint = std::nullopt};
}

CoverDownload::CoverDownload(WebSession& web, Scheduling& scheduler) : m_web(web), m_scheduler(scheduler) {}

void CoverDownload::fetch(const std::string& address, std::function<void(std::optional<QByteArray>)> done)
{
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // Plain http would let anyone on the way hand us the bytes we decode.
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty()) {
        m_scheduler.schedule(0, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    // Whichever comes first, the answer or the deadline, is the only one heard.
    auto finish = std::make_shared<std::function<void(std::optional<QByteArray>)>>(std::move(done));
    const QPointer<QObject> alive(&m_context);
    const CancelAction cancel = m_scheduler.schedule(deadline, [finish, alive] {
        if (alive && *finish) std::exchange(*finish, nullptr)(std::nullopt);
    });
    const HttpRequest request{.url = url.toString(QUrl::FullyEncoded).toStdString(),
                              .timeout = deadline,
                              .keepBody = limit,
                              .endPastLimit = true};
    m_web.send(request, &m_context, [finish, cancel](const WebSession::Result& result) {
        cancel();
        if (!*finish) return;
        auto callback = std::exchange(*finish, nullptr);
        if (!result.succeeded() || result.body.empty()) return callback(std::nullopt);
        callback(QByteArray::fromStdString(result.body));
    });
}

}  // namespace skerrow
