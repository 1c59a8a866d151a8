/*
 * Tries the user's languages in order, then the app's own, and installs the first Qt catalogue
 * that loads.
 */
#include "Skerrow/Platform/QtTranslations.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace skerrow::QtTranslations {

QString install(QCoreApplication& app, const QStringList& languages, const QString& folder)
{
    QStringList wanted;
    for (const QString& language : languages) {
        // QLocale also answers C for a name it cannot parse, so such entries drop out here too.
        if (QLocale(language).language() != QLocale::C) wanted << language;
    }
    wanted << qtext(AppLocale::current());
    auto translator = std::make_unique<QTranslator>(&app);
    for (const QString& language : wanted) {
        // The catalogue "qt" names Qt's modules' own catalogues, which it loads with it.
        if (!translator->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"), folder)) continue;
        // installTranslator takes no ownership; the application, as parent, deletes the
        // translator.
        app.installTranslator(translator.release());
        return QLocale(language).name();
    }
    return {};
}

}  // namespace skerrow::QtTranslations
