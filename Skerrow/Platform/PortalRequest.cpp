/*
 * Builds the path by string work alone: bus name ":1.42" and token "t1" end it in "1_42/t1".
 */
#include "Skerrow/Platform/PortalRequest.h"

namespace skerrow {

QString portalRequestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;
}

}  // namespace skerrow
