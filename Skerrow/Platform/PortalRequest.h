#pragma once

#include <QDBusConnection>
#include <QString>

namespace skerrow {

/// The object on which the desktop portal answers a call made with `token` as its handle token: the portal
/// names it after the caller's bus name and the token, so a caller can listen on it before it calls.
QString portalRequestPath(const QDBusConnection& bus, const QString& token);

}  // namespace skerrow
