#pragma once

#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/Localization.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace skerrow {

/// The local time of day of a moment in the short style of the app's language, as every other date it shows, with
/// no date: the process's locale ("C" shows seconds) is not the language of the texts around it.
inline QString shortTime(Date date)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970 * 1000));
    return QLocale(QString::fromStdString(AppLocale::current())).toString(at.time(), QLocale::ShortFormat);
}

}  // namespace skerrow
