#pragma once

#include "SkerrowKit/Support/Date.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace skerrow {

/// The local time of day of a moment in the user's short style, with no date.
inline QString shortTime(Date date)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970 * 1000));
    return QLocale::system().toString(at.time(), QLocale::ShortFormat);
}

}  // namespace skerrow
