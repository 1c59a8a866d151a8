#pragma once

#include <QLibraryInfo>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace skerrow {

/// Qt's own texts (its dialogs' buttons and labels) in the user's language.
namespace QtTranslations {

/// Installs in `app` Qt's catalogue for the first of the user's `languages` that `folder` holds one for, else for
/// the app's own language, the one all its texts are written in (a "C" locale names no language). Answers the
/// language whose catalogue it took ("pt_BR"), empty when none was found.
QString install(QCoreApplication& app, const QStringList& languages,
                const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace QtTranslations
}  // namespace skerrow
