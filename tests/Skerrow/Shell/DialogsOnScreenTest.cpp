// The running application's dialogs: each asked without blocking, on the stage of the window it came from, the
// open island held open until the answer, which goes to the service.
#include "Skerrow/Features/Shortcuts/ShortcutsPageModel.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Tray/TrayPageModel.h"
#include "Skerrow/Features/Tray/TrayService.h"
#include "Skerrow/Platform/FileDialogs.h"

#include "tests/Skerrow/Shell/LaunchedApp.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <filesystem>

// Q_IMPORT_QML_PLUGIN refers to the symbol of a statically linked plugin, so the linker keeps it
// and its QML module is registered at start. Without the reference, an import of that module fails
// only when the QML is loaded.
Q_IMPORT_QML_PLUGIN(Skerrow_IslandPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_HomePlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_TimerPlugin)
Q_IMPORT_QML_PLUGIN(Skerrow_ClipboardPlugin)

using namespace skerrow;
namespace fs = std::filesystem;

class DialogsOnScreenTest : public test::LaunchedApp {
protected:
    // Sets the tab before opening, so the island opens on the page under test. The ASSERT returns
    // from this helper alone: when the island never expands, the test is marked failed but its
    // next lines still run.
    void openOn(IslandTab tab)
    {
        model().setTab(tab);
        model().intent().open();
        ASSERT_TRUE(test::waitUntil([&] { return model().expanded(); }));
    }

    /// The open island stays open with the pointer gone while the dialog is up.
    void expectHeldOpen()
    {
        // The pointer comes in first so that its leaving is a change the model has to act on.
        model().hoverChanged(true);
        model().hoverChanged(false);
        // Exactly one: 0 would mean the dialog took no hold, 2 that an earlier hold was never
        // given back.
        EXPECT_EQ(model().intent().holds(), 1);
        EXPECT_TRUE(model().expanded());
    }

    // Needs an open island, whose size it compares with. The window is compared by address. The
    // height has only a lower bound, and int() drops the fraction, so an open height of 300.6 asks
    // for at least 300.
    void expectStageOfTheOpenIsland(const test::FakeFileChooser::Asked& asked)
    {
        EXPECT_EQ(asked.stage.parent, &panel()) << "the dialog belongs to the island's window";
        EXPECT_TRUE(asked.stage.hold);
        EXPECT_EQ(asked.stage.clear.topLeft(), panel().geometry().topLeft());
        EXPECT_GE(asked.stage.clear.height(), int(model().openSize().height())) << "the whole open island";
    }
};

TEST_F(DialogsOnScreenTest, theTraysMoveAsksWithoutBlockingAndTheServiceMovesWhatWasChosen)
{
    const fs::path file = home.path() / "relatorio.pdf";
    const fs::path folder = home.path() / "Arquivo";
    test::writeFile(file, "pdf");
    fs::create_directories(folder);
    services->tray().add({file.string()});
    // The move acts on what the tray lists, so the entry has to be there before the action is
    // performed.
    ASSERT_TRUE(test::waitUntil([&] { return services->tray().entries().size() == 1; }));
    openOn(IslandTab::tray);

    services->trayPage().perform("moveTo");
    // An ASSERT, because the lines below read front(), which an empty list does not have.
    ASSERT_EQ(chooser->asked.size(), 1u) << "asked, and the call is back: nothing waits in it";
    EXPECT_EQ(chooser->asked.front().request.kind, FileRequest::Kind::folder);
    EXPECT_EQ(chooser->asked.front().request.acceptLabel, "Mover");
    expectStageOfTheOpenIsland(chooser->asked.front());
    expectHeldOpen();

    chooser->answer({folder.string()});
    // Both halves are needed: a copy would put the file in the folder too, but leave the first one
    // in place.
    EXPECT_TRUE(test::waitUntil([&] { return fs::exists(folder / "relatorio.pdf") && !fs::exists(file); }));
    // The dialog's hold is gone; the move's own holds the island until its notice has shown.
    EXPECT_TRUE(test::waitUntil([&] { return model().intent().holds() == 0; }));
}

TEST_F(DialogsOnScreenTest, anActionStartedOnTheTrayHoldsTheIslandOpenUntilItsResultHasShown)
{
    const fs::path picture = home.path() / "placa.png";
    // A real picture, since the conversion has to decode it; the few letters that pass for a PDF
    // in the move's test would not do here.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(picture.string())));
    services->tray().add({picture.string()});
    ASSERT_TRUE(test::waitUntil([&] { return services->tray().entries().size() == 1; }));
    openOn(IslandTab::tray);

    // Chosen in a menu past the island's edge: the pointer is outside once the menu has gone.
    services->trayPage().convert("jpeg");
    // Checked before the hold: the work must still be under way for the hold to be the action's
    // own.
    ASSERT_TRUE(services->tray().busy());
    expectHeldOpen();
    ASSERT_TRUE(test::waitUntil([&] {
        // The notice is empty until there is something to say, so it is tested before its text is
        // read.
        const auto& notice = services->tray().notice();
        return notice && notice->text == "Arquivo convertido";
    }));
    // The format asked for is "jpeg" but the file ends in .jpg, and it lands beside its source
    // under the same base name.
    EXPECT_TRUE(fs::exists(home.path() / "placa.jpg"));
    // The pointer leaves a second time, now with the work done and only the notice showing, which
    // must be enough to keep the island open.
    model().hoverChanged(false);
    EXPECT_TRUE(model().expanded()) << "the result shows on the open Tray tab";
    EXPECT_EQ(model().tab(), IslandTab::tray);

    // Once the notice has gone the island follows the pointer again.
    EXPECT_TRUE(test::waitUntil([&] { return !services->tray().notice(); }));
    // Read without waiting: the hold is gone by the time the notice is. The closing comes later,
    // so the next line waits for it.
    EXPECT_EQ(model().intent().holds(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return !model().expanded(); }));
}

TEST_F(DialogsOnScreenTest, theAddMenusEntriesAskWithoutBlockingAndTheServiceAddsTheAnswers)
{
    const fs::path folder = home.path() / "Projetos";
    fs::create_directories(folder);
    openOn(IslandTab::shortcuts);

    services->shortcutsPage().chooseFiles();
    ASSERT_EQ(chooser->asked.size(), 1u);
    // A reference into the chooser's list, so everything is read from it before the answer is
    // given.
    const FileRequest& request = chooser->asked.front().request;
    EXPECT_EQ(request.kind, FileRequest::Kind::filesAndFolders);
    EXPECT_TRUE(request.multiple);
    EXPECT_EQ(request.folder, ShortcutsService::applicationsFolder);
    EXPECT_EQ(request.acceptLabel, "Adicionar");
    expectStageOfTheOpenIsland(chooser->asked.front());
    expectHeldOpen();
    chooser->answer({folder.string()});
    // No wait here: the shortcut is in the list by the time answer() returns, named after the last
    // part of the folder's path.
    ASSERT_EQ(services->shortcuts().list().items().size(), 1u);
    EXPECT_EQ(services->shortcuts().list().items().front().name, "Projetos");
    EXPECT_EQ(model().intent().holds(), 0);

    // The address dialog is the app's own, shown the same way.
    services->shortcutsPage().chooseAddress();
    QDialog* dialog = nullptr;
    // This dialog never reaches the fake chooser, so it is looked for among the application's
    // top-level widgets, by object name and only once visible. A visible widget also has the
    // window handle used below.
    ASSERT_TRUE(test::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == "shortcutAddressDialog" && widget->isVisible())
                dialog = qobject_cast<QDialog*>(widget);
        return dialog != nullptr;
    }));
    EXPECT_EQ(dialog->windowHandle()->transientParent(), &panel());
    expectHeldOpen();
    dialog->findChild<QLineEdit*>("address")->setText("https://exemplo.com");
    // The button is known by its label. click() runs its handler before returning, so the count
    // can be checked at once: the folder from before and this address make 2, and the hold is
    // already given back.
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Adicionar") button->click();
    ASSERT_EQ(services->shortcuts().list().items().size(), 2u);
    EXPECT_EQ(model().intent().holds(), 0);
}

TEST_F(DialogsOnScreenTest, aDialogAskedFromAnotherWindowBelongsToItAndLeavesTheIslandClosed)
{
    QWindow other;
    other.setGeometry(50, 200, 300, 200);
    other.show();
    other.requestActivate();
    // Activation is only a request that the platform grants later. chooseFolder() is given no
    // window, so focus has to be on this one before the dialog is asked for.
    ASSERT_TRUE(test::waitUntil([&] { return QGuiApplication::focusWindow() == &other; }));
    // Filled by the callback, which holds it by reference; it stays empty until the chooser
    // answers.
    std::optional<std::string> chosen;
    services->dialogs().chooseFolder(std::nullopt, [&](std::optional<std::string> folder) { chosen = folder; });
    ASSERT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(chooser->asked.front().stage.parent, &other);
    EXPECT_FALSE(chooser->asked.front().stage.hold);
    EXPECT_TRUE(chooser->asked.front().stage.clear.isEmpty()) << "centred on its own window";
    EXPECT_FALSE(model().expanded()) << "a dialog opens no island";
    chooser->answer({"/srv"});
    EXPECT_EQ(chosen, "/srv");
}
