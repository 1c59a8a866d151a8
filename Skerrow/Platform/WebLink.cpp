/*
 * Turns text into a URL only when it parses strictly, names a host and uses http or https.
 */
#include "Skerrow/Platform/WebLink.h"

namespace skerrow {

std::optional<QUrl> webLink(const std::string& link)
{
    const QUrl url(QString::fromStdString(link), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) return std::nullopt;
    return url;
}

}  // namespace skerrow
