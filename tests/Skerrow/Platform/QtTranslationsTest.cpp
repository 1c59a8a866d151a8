// Qt's own texts follow the user's language, else the app's, in the dialogs the app shows.
#include "Skerrow/Platform/QtTranslations.h"
#include "Skerrow/Platform/QtFileChooser.h"
#include "tests/support/QtTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// Takes out the catalogues a case installed, so the next case starts from Qt's English.
void removeCatalogues()
{
    for (QTranslator* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace

TEST(QtTranslations, qtsDialogsSpeakTheUsersLanguageElseTheAppsOwn)
{
    struct Case {
        QStringList languages;
        QString loaded;
        QString cancel;
        QString title;
    };
    const Case cases[] = {
        // A "C" locale names no language: the app's own, in which all its texts are written.
        {{"C"}, "pt_BR", "Cancelar", "Salvar como"},
        {{"de-DE", "pt-BR"}, "de_DE", "Abbrechen", "Speichern unter"},
        {{"xx-YY"}, "pt_BR", "Cancelar", "Salvar como"},
        {{"en-US"}, "en_US", "Cancel", "Save As"},
    };
    for (const Case& c : cases) {
        const QString loaded = QtTranslations::install(*qApp, c.languages);
        EXPECT_EQ(loaded, c.loaded) << c.languages.join(',').toStdString();
        // The dialog as the app shows it.
        QtFileChooser chooser;
        bool answered = false;
        chooser.choose({.kind = FileRequest::Kind::save}, {}, [&](std::vector<std::string>) { answered = true; });
        QFileDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QFileDialog*>(widget); shown && shown->isVisible()) dialog = shown;
            return dialog != nullptr;
        }));
        EXPECT_EQ(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(), c.cancel)
            << c.loaded.toStdString();
        EXPECT_EQ(dialog->windowTitle(), c.title);
        dialog->reject();
        EXPECT_TRUE(waitUntil([&] { return answered; }));
        removeCatalogues();
    }
    for (const QString& warning : takeWarnings())
        EXPECT_TRUE(warning.contains("propagateSizeHints") || warning.contains("does not support raise"))
            << warning.toStdString();
}
