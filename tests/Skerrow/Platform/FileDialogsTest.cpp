// The app's file dialogs: where they come up, the toolkit's own dialog answered as a user would, the desktop's
// portal against a mock of it on a private bus, and the stage held until the answer.
#include "Skerrow/Platform/FileDialogs.h"
#include "Skerrow/Platform/DialogPlacement.h"
#include "Skerrow/Platform/PortalFileChooser.h"
#include "Skerrow/Platform/QtFileChooser.h"
#include "Skerrow/Platform/QtTranslations.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/MockFileChooserPortal.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using namespace skerrow;
using namespace skerrow::test;
namespace fs = std::filesystem;

namespace {

/// The toolkit's file dialog on screen, once it is up.
QFileDialog* shownDialog()
{
    // Stays null if no dialog comes up before the wait ends, so callers assert on the result.
    // Hidden dialogs are skipped, as one already answered may linger until its deferred delete.
    QFileDialog* found = nullptr;
    waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog && dialog->isVisible()) found = dialog;
        }
        return found != nullptr;
    });
    return found;
}

/// The offscreen platform's words on every top-level widget it shows and raises, and on the grab of a pop-up,
/// are all a dialog may say.
void expectNoWarnings()
{
    // Reads the warnings gathered so far through takeWarnings() and fails on each that is not one
    // of the three known ones. Called last in a test, so that it covers the closing of the dialogs
    // too.
    for (const QString& warning : takeWarnings())
        EXPECT_TRUE(warning.contains("propagateSizeHints") || warning.contains("does not support raise") ||
                    warning.contains("does not support grabbing"))
            << warning.toStdString();
}

/// A counted stand-in for the open island's hold.
struct Holds {
    // Counts holds let go, not those taken. The deleter below keeps a pointer to this object, so
    // it must outlive each hold it gave out.
    int released = 0;
    std::shared_ptr<void> take()
    {
        // The int is a mere token: the deleter runs once, when the last copy of the pointer is
        // gone, and that is the moment counted.
        return std::shared_ptr<void>(new int(0), [this](void* held) {
            delete static_cast<int*>(held);
            ++released;
        });
    }
};

}  // namespace

TEST(DialogPlacement, aFrameComesUpBelowTheOpenIslandWhereItFitsAndAlwaysOnTheScreen)
{
    // Content 600 × 400: its frame is 432 high with the title bar's allowance.
    const QRect screen(0, 0, 1920, 1080);
    const QRect island(570, 0, 780, 300);
    struct Case {
        const char* name;
        QSize content;
        // The screen's own origin counts: for the second screen at x 1920, the island's centre is
        // 2010 + 390 = 2400, and half the dialog's width less gives 2100.
        QRect area;
        // The island to stay below. In the first case its centre is 570 + 390 = 960, so the dialog
        // starts at 960 - 300 = 660; its lower edge is 300, and a gap of 12 gives 312.
        QRect clear;
        // Used when there is nothing to keep clear. The window's centre is (500, 400) and the
        // frame 400 × 332 with the title bar, so its corner is at 500 - 200 = 300 and 400 - 166 =
        // 234.
        QRect parent;
        // Kept on the screen at its edges. With no room below, y is 720 - 552 = 168, even though
        // that covers part of the island. At the right edge x would be 1810 - 300 = 1510, but is
        // held to 1920 - 600 = 1320.
        QPoint expected;
    };
    const Case cases[] = {
        {"below the open island, centred under it", {600, 400}, screen, island, {}, {660, 312}},
        {"on a second screen", {600, 400}, {1920, 0, 960, 1080}, {2010, 0, 780, 300}, {}, {2100, 312}},
        {"no room below: as low as the screen goes", {760, 520}, {0, 0, 1280, 720}, {250, 0, 780, 300}, {}, {260, 168}},
        {"an island at the screen's edge: kept on the screen",
         {600, 400},
         screen,
         {1700, 0, 220, 100},
         {},
         {1320, 112}},
        {"nothing to keep clear: centred on its window", {400, 300}, screen, {}, {100, 100, 800, 600}, {300, 234}},
        {"no window either: centred on the screen", {600, 400}, screen, {}, {}, {660, 324}},
        {"larger than the screen: its top left on it", {600, 500}, {0, 0, 500, 400}, island, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogPlacement::frameOrigin(c.content, c.area, c.clear, c.parent), c.expected) << c.name;
    }
}

TEST(QtFileChooser, answersLaterAndTakesAFolderAsItIsAmongFiles)
{
    TempHome home;
    const std::string folder = (home.path() / "Projetos").string();
    fs::create_directories(folder);
    QtFileChooser chooser;
    // Empty until the callback has run. A cancelled dialog gives an empty list instead, so the two
    // can be told apart.
    std::optional<std::vector<std::string>> answer;
    chooser.choose({.kind = FileRequest::Kind::filesAndFolders,
                    .multiple = true,
                    .acceptLabel = "Adicionar",
                    .folder = home.path().string()},
                   {}, [&](std::vector<std::string> paths) { answer = std::move(paths); });
    EXPECT_FALSE(answer) << "shown without blocking: the answer comes through the event loop";
    QFileDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    // The accept label replaces the text of the standard Open button, so the button is still found
    // by its role.
    QPushButton* add = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    EXPECT_EQ(add->text(), "Adicionar");
    // Selecting a folder and pressing Open must answer with the folder, where a plain file dialog
    // would go into it.
    dialog->selectFile(QString::fromStdString(folder));
    add->click();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::vector<std::string>{folder});

    // Cleared so that the second wait cannot be satisfied by the first answer. The same chooser is
    // used again, to show that it can ask more than once.
    answer.reset();
    chooser.choose({.kind = FileRequest::Kind::folder}, {}, [&](std::vector<std::string> paths) { answer = paths; });
    ASSERT_TRUE(dialog = shownDialog());
    EXPECT_EQ(dialog->directory().absolutePath(), QDir(QString::fromStdString(home.path().string())).absolutePath())
        << "no folder asked for: the home folder, not the app's working one";
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->empty()) << "cancelled";
    expectNoWarnings();
}

TEST(QtFileChooser, takesItsNameCompletionDownWithItWhenAnswered)
{
    TempHome home;
    const QString folder = QString::fromStdString((home.path() / "Projetos").string());
    // Made before the dialog opens, so the completion has a folder to offer.
    fs::create_directories(folder.toStdString());
    QtFileChooser chooser;
    std::optional<std::vector<std::string>> answer;
    chooser.choose({.kind = FileRequest::Kind::filesAndFolders, .multiple = true, .folder = home.path().string()}, {},
                   [&](std::vector<std::string> paths) { answer = std::move(paths); });
    QFileDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name && name->completer());
    // Typed as a user does, the folder's name offered in the completion list once the folder has been read.
    QTest::keyClicks(name, folder.left(folder.size() - 2));
    ASSERT_TRUE(waitUntil([&] { return name->completer()->popup()->isVisible(); }));
    // The remaining "os" makes the path whole while the list is up, which is the state the dialog
    // is then accepted in.
    QTest::keyClicks(name, folder.right(2));
    ASSERT_TRUE(QApplication::activePopupWidget());
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    // Checked without a turn of the event loop: the answer comes within the click. That keeps the
    // dialog alive, so the pop-up can still be looked at below.
    EXPECT_TRUE(answer.has_value());
    // Before the deferred delete of the dialog: the pop-up, which holds the pointer, is down with it.
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_FALSE(name->completer()->popup()->isVisible());
    expectNoWarnings();
}

namespace {

/// The toolkit's dialog as a user works it, over Projetos/{Brimlet/docs/, notas.md, ideias.md}.
struct WorkedDialog {
    // Kept from the constructor because show() needs them for the request and to pick the right
    // button.
    FileRequest::Kind kind;
    bool multiple;
    TempHome home;
    // Built from home, so it has to be declared after it; members are initialised in the order
    // they are declared.
    QString projects = QString::fromStdString((home.path() / "Projetos").string());
    QtFileChooser chooser;
    // Written by the callback through this object, so a WorkedDialog has to stay where it was made
    // while its dialog is open.
    std::optional<std::vector<std::string>> answer;
    QFileDialog* dialog = nullptr;
    QLineEdit* name = nullptr;
    QPushButton* open = nullptr;

    explicit WorkedDialog(FileRequest::Kind kind = FileRequest::Kind::filesAndFolders, bool multiple = true)
        : kind(kind), multiple(multiple)
    {
        // The tree is complete before any dialog is opened over it. Tests that need more, such as
        // a link, add it before they ask.
        fs::create_directories(home.path() / "Projetos" / "Brimlet" / "docs");
        std::ofstream(home.path() / "Projetos" / "notas.md") << "# Notas\n";
        std::ofstream(home.path() / "Projetos" / "ideias.md") << "# Ideias\n";
    }

    // Opens the dialog in Projetos and looks up the widgets the other methods work on, which
    // therefore need it to have succeeded. False means the dialog, its name field or its button
    // was not found.
    bool show()
    {
        chooser.choose({.kind = kind, .multiple = multiple, .folder = projects.toStdString()}, {},
                       [&](std::vector<std::string> paths) { answer = std::move(paths); });
        if (!(dialog = shownDialog())) return false;
        name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        // A saving dialog has a Save button where the others have Open.
        open = buttons->button(kind == FileRequest::Kind::save ? QDialogButtonBox::Save : QDialogButtonBox::Open);
        return name && open;
    }
    // Joins a path relative to Projetos into the absolute form in which the chooser answers.
    std::string path(const char* relative) const { return (projects + QLatin1Char('/') + relative).toStdString(); }

    // Keys reach the name field once it has the focus.
    void type(const QString& text)
    {
        ASSERT_TRUE(waitUntil([&] { return name->hasFocus(); }));
        QTest::keyClicks(name, text);
    }
    // Dropped from another window, the field never has the focus.
    void drop(const QString& text)
    {
        // Shown and activated to take the focus from the dialog. The drop must work on a field
        // that is not focused, which is a different way in from typing.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return elsewhere.isActiveWindow(); }));
        QMimeData data;
        data.setText(text);
        // Just inside the right edge, so the text lands after what is already there: "Brimlet"
        // followed by a drop of "/docs" makes "Brimlet/docs".
        const QPoint end(name->width() - 2, name->height() / 2);
        // Sent straight to the field in the order of a real drag: enter, move, drop. The mime data
        // is a local that all three events point to, and it lives until the last is handled.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(name, &enter);
        QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(name, &move);
        QDropEvent dropped(end, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(name, &dropped);
    }
    void click(const char* relative, Qt::KeyboardModifiers keys = {})
    {
        // Found by the object name Qt gives the list, and its model is cast to reach items by path
        // instead of by row.
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_TRUE(list);
        auto* files = qobject_cast<QFileSystemModel*>(list->model());
        ASSERT_TRUE(files);
        QRect item;
        // QFileSystemModel reads folders in the background, so an item has no valid rectangle
        // until its folder is loaded and laid out.
        ASSERT_TRUE(waitUntil([&] {
            item = list->visualRect(files->index(QString::fromStdString(path(relative))));
            return item.isValid();
        })) << relative;
        // visualRect is in the viewport's coordinates, so the click goes to the viewport and not
        // to the list. With the Control key it adds to the selection; without it, it replaces the
        // selection.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, item.center());
    }
    QMessageBox* message() const
    {
        // The visible ones alone count, since a box already answered may remain a child of the
        // dialog until it is deleted.
        for (auto* box : dialog->findChildren<QMessageBox*>())
            if (box->isVisible()) return box;
        return nullptr;
    }
    /// Whether `confirm` came back without the dialog waiting on a box of its own: one that waits is answered
    /// with `reply` from inside its wait, for the test to go on.
    bool confirmsWithoutWaiting(const std::function<void()>& confirm, QMessageBox::StandardButton reply)
    {
        // The timer can fire only while an event loop runs. If confirm opens a box and blocks in a
        // loop of its own, the timer fires inside it, notes the wait and answers the box so that
        // confirm can return. A box that is merely shown lets confirm return first, and stays up
        // for the caller to examine.
        bool confirming = true;
        bool waited = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QMessageBox* box = message();
            if (!confirming || !box) return;
            waited = true;
            if (QAbstractButton* button = box->button(reply)) button->click();
            else box->reject();
        });
        watch.start(0);
        confirm();
        // Guards the boxes left open on purpose: a timeout after this point must not answer them.
        confirming = false;
        return !waited;
    }
};

/// Qt's catalogue for the app's language, in for one test.
struct QtsPortuguese {
    // Has to be made before the dialog, whose texts are translated as it is built.
    QtsPortuguese() { QtTranslations::install(*qApp, {QStringLiteral("pt-BR")}); }
    ~QtsPortuguese()
    {
        // The installed translators are direct children of the application. Each is taken out
        // before it is deleted, so that later tests get Qt's untranslated words again.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

}  // namespace

TEST(QtFileChooser, answersExactlyWhatWasChosenAmongFilesAndFolders)
{
    // Both ways of confirming are tried, as they take different paths through the dialog: the
    // button's click, or the Return key on whatever holds the focus.
    enum class Confirm { openClicked, enterPressed };
    struct Case {
        const char* name;
        std::function<void(WorkedDialog&)> choose;
        Confirm confirm;
        /// Relative to Projetos; none where the dialog refuses.
        std::optional<std::vector<const char*>> chosen;
    };
    // Types the absolute path. The cases that type a bare name call type() themselves, to have it
    // resolved against the open folder.
    const auto typed = [](const char* relative) {
        return [relative](WorkedDialog& f) { f.type(QString::fromStdString(f.path(relative))); };
    };
    const Case cases[] = {
        {"a folder's path typed", typed("Brimlet/docs"), Confirm::openClicked, {{"Brimlet/docs"}}},
        {"a folder's path typed, Enter", typed("Brimlet/docs"), Confirm::enterPressed, {{"Brimlet/docs"}}},
        {"a file's path typed", typed("notas.md"), Confirm::openClicked, {{"notas.md"}}},
        {"a name in the open folder typed",
         [](WorkedDialog& f) { f.type("Brimlet"); },
         Confirm::enterPressed,
         {{"Brimlet"}}},
        {"a path that does not exist", typed("Brimlet/outra/nada"), Confirm::openClicked, std::nullopt},
        {"a path that does not exist, Enter", typed("Brimlet/outra/nada"), Confirm::enterPressed, std::nullopt},
        {"the rest of a path dropped from another window",
         [](WorkedDialog& f) {
             // Typing gives the first part and the drop the rest; the dialog must judge the joined
             // text, not what was there when the keys ended.
             f.type("Brimlet");
             f.drop("/docs");
         },
         Confirm::openClicked,
         {{"Brimlet/docs"}}},
        {"a name that does not exist made by a drop",
         [](WorkedDialog& f) {
             f.type("Brimlet");
             f.drop("/nada");
         },
         Confirm::openClicked, std::nullopt},
        {"a folder clicked", [](WorkedDialog& f) { f.click("Brimlet"); }, Confirm::openClicked, {{"Brimlet"}}},
        {"a file and a folder clicked",
         [](WorkedDialog& f) {
             // The first click selects the file and the second, with Control, adds the folder; the
             // answer keeps that order.
             f.click("notas.md");
             f.click("Brimlet", Qt::ControlModifier);
         },
         Confirm::openClicked,
         {{"notas.md", "Brimlet"}}},
        {"a name typed, then a folder clicked",
         [](WorkedDialog& f) {
             // The later choice wins: clicking the folder must replace the typed name, not be
             // added to it.
             f.type("notas.md");
             f.click("Brimlet");
         },
         Confirm::openClicked,
         {{"Brimlet"}}},
    };
    for (const Case& c : cases) {
        // A new dialog and a new tree for each case, so no selection or typed text carries over.
        WorkedDialog f;
        ASSERT_TRUE(f.show()) << c.name;
        c.choose(f);
        EXPECT_TRUE(f.confirmsWithoutWaiting(
            [&] {
                if (c.confirm == Confirm::openClicked) QTest::mouseClick(f.open, Qt::LeftButton);
                else QTest::keyClick(f.dialog->focusWidget(), Qt::Key_Return);
            },
            QMessageBox::Ok))
            << c.name;
        if (c.chosen) {
            std::vector<std::string> expected;
            for (const char* relative : *c.chosen) expected.push_back(f.path(relative));
            // An optional compared with a list is equal only if it holds that very list, so a
            // missing answer fails here as well.
            EXPECT_EQ(f.answer, expected) << c.name;
            continue;
        }
        EXPECT_FALSE(f.answer) << c.name;
        EXPECT_TRUE(f.dialog->isVisible()) << c.name;
        // Told so: by the toolkit's word naming what is not there, or by an Open button greyed out before the click.
        QMessageBox* message = f.message();
        // For the Return key a greyed button is not accepted as notice: there the message naming
        // "nada" has to be shown.
        const bool greyed = c.confirm == Confirm::openClicked && !f.open->isEnabled();
        EXPECT_TRUE(greyed || (message && message->text().contains("nada")))
            << c.name << (message ? ": " + message->text().toStdString() : "");
        // The message goes first and then the dialog, whose rejection must give an empty answer at
        // once; until then there was none at all.
        if (message) message->reject();
        f.dialog->reject();
        EXPECT_EQ(f.answer, std::vector<std::string>()) << c.name;
    }
    expectNoWarnings();
}

// Under the title asked for, and in Portuguese where Qt's catalogue has no word: the kind of a folder and of a link
// in the list; a file's kind is its type's own description.
TEST(QtFileChooser, saysWhatToPickAndNamesTheKindsInTheAppsLanguage)
{
    QtsPortuguese portuguese;
    // The chooser is called directly below because show() passes no title. The fixture's name and
    // open stay null, which is fine as this test uses neither.
    WorkedDialog f(FileRequest::Kind::files, false);
    // Linked before the dialog opens, so the first reading of the folder already includes it.
    fs::create_symlink(f.home.path() / "Projetos" / "notas.md", f.home.path() / "Projetos" / "atalho.md");
    f.chooser.choose({.kind = f.kind, .folder = f.projects.toStdString(), .title = "Escolha as notas"}, {},
                     [&](std::vector<std::string> paths) { f.answer = std::move(paths); });
    ASSERT_TRUE(f.dialog = shownDialog());
    EXPECT_EQ(f.dialog->windowTitle(), "Escolha as notas");
    auto* files = qobject_cast<QFileSystemModel*>(f.dialog->findChild<QListView*>(QStringLiteral("listView"))->model());
    ASSERT_TRUE(files);
    const auto kind = [&](const char* relative) {
        return files->type(files->index(QString::fromStdString(f.path(relative))));
    };
    // The kind is empty until the model has read the folder. Waiting on one file covers the
    // others, which are listed from the same folder.
    ASSERT_TRUE(waitUntil([&] { return !kind("notas.md").isEmpty(); }));
    EXPECT_EQ(kind("Brimlet"), "Pasta");
    EXPECT_EQ(kind("atalho.md"), "Atalho");
    // The link points at this very file, so the two must be told apart: the kind belongs to the
    // entry, not to the file it leads to.
    EXPECT_NE(kind("notas.md"), "Atalho");
    EXPECT_FALSE(kind("notas.md").contains("File")) << kind("notas.md").toStdString();
    f.dialog->reject();
    expectNoWarnings();
}

TEST(QtFileChooser, refusesWhatIsNotThereAndAsksBeforeReplacingWithoutWaitingOnTheAnswer)
{
    QtsPortuguese portuguese;
    using Kind = FileRequest::Kind;
    struct Case {
        const char* name;
        Kind kind;
        bool multiple;
        /// In the name field, over Projetos.
        const char* typed;
        /// The start of what the dialog's box says, in Qt's own Portuguese; none where no box comes up.
        const char* said;
        // The button to press in the box. It has to be one the box really has, which is asserted
        // before the click: Ok for a notice, Yes or No for a question.
        QMessageBox::StandardButton reply;
        /// Relative to Projetos; none where the dialog stays up, in the folder typed where it says nothing.
        std::optional<std::vector<const char*>> chosen;
    };
    // A list of names is refused as a whole because of one missing name, and the box names that
    // one, wherever it stands: the same text serves for "nada.md" first, last or alone.
    const char* const notFound = "nada.md\nArquivo não encontrado.";
    // Asked for an existing file in a save dialog only; an existing file is simply the answer when
    // opening.
    const char* const replace = "notas.md já existe.\nDeseja substituí-la?";
    const Case cases[] = {
        {"a file: a name not there", Kind::files, false, "nada.md", notFound, QMessageBox::Ok, std::nullopt},
        {"a file: a name there", Kind::files, false, "notas.md", nullptr, QMessageBox::Ok, {{"notas.md"}}},
        {"a file: a folder's name opens the folder", Kind::files, false, "Brimlet", nullptr, QMessageBox::Ok,
         std::nullopt},
        {"files: a name not there", Kind::files, true, "nada.md", notFound, QMessageBox::Ok, std::nullopt},
        {"files: a list of names there",
         Kind::files,
         true,
         "\"notas.md\" \"ideias.md\"",
         nullptr,
         QMessageBox::Ok,
         {{"notas.md", "ideias.md"}}},
        {"files: a list with a name not there", Kind::files, true, "\"notas.md\" \"nada.md\"", notFound,
         QMessageBox::Ok, std::nullopt},
        {"files and folders: a list of names there",
         Kind::filesAndFolders,
         true,
         "\"notas.md\" \"Brimlet\"",
         nullptr,
         QMessageBox::Ok,
         {{"notas.md", "Brimlet"}}},
        {"files and folders: a list with a name not there", Kind::filesAndFolders, true,
         "\"notas.md\" \"Brimlet\" \"nada.md\"", notFound, QMessageBox::Ok, std::nullopt},
        {"files and folders: the name not there first", Kind::filesAndFolders, true, "\"nada.md\" \"notas.md\"",
         notFound, QMessageBox::Ok, std::nullopt},
        {"a folder: a name not there", Kind::folder, false, "Brimlet/nada", "nada\nPasta não encontrada.",
         QMessageBox::Ok, std::nullopt},
        {"a folder: a file's name", Kind::folder, false, "notas.md", "notas.md\nPasta não encontrada.", QMessageBox::Ok,
         std::nullopt},
        {"a folder: a folder's name", Kind::folder, false, "Brimlet", nullptr, QMessageBox::Ok, {{"Brimlet"}}},
        {"saved over a file there, not replaced", Kind::save, false, "notas.md", replace, QMessageBox::No,
         std::nullopt},
        {"saved over a file there, replaced", Kind::save, false, "notas.md", replace, QMessageBox::Yes, {{"notas.md"}}},
        {"saved under a new name", Kind::save, false, "novas.md", nullptr, QMessageBox::Ok, {{"novas.md"}}},
        {"saved: a folder's name opens the folder", Kind::save, false, "Brimlet", nullptr, QMessageBox::Ok,
         std::nullopt},
    };
    for (const Case& c : cases) {
        WorkedDialog f(c.kind, c.multiple);
        ASSERT_TRUE(f.show()) << c.name;
        f.type(QString::fromUtf8(c.typed));
        // The box, if there is one, must come up without blocking. The reply passed in is pressed
        // only if the dialog does wait, so that the failure is reported and the test does not
        // hang.
        EXPECT_TRUE(f.confirmsWithoutWaiting([&] { QTest::keyClick(f.name, Qt::Key_Return); }, c.reply))
            << c.name << ": the dialog waited on its box";
        QMessageBox* box = f.message();
        const std::string said = box ? box->text().toStdString() : "no box";
        // Works both ways: with a text expected, a box has to be up and begin with it; with none
        // expected, no box may be up.
        EXPECT_TRUE(c.said ? box && box->text().startsWith(QString::fromUtf8(c.said)) : !box) << c.name << ": " << said;
        if (box) {
            EXPECT_FALSE(f.answer) << c.name << ": nothing is answered while the box is up";
            if (c.kind == Kind::save) {
                // No is the default, so pressing Return a second time does not replace the file.
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No)) << c.name;
            }
            ASSERT_TRUE(box->button(c.reply)) << c.name;
            // Only now is the outcome settled. Yes leads to the answer checked next; No and Ok
            // lead back to the open dialog.
            box->button(c.reply)->click();
        }
        if (c.chosen) {
            std::vector<std::string> expected;
            for (const char* relative : *c.chosen) expected.push_back(f.path(relative));
            EXPECT_EQ(f.answer, expected) << c.name;
            continue;
        }
        // Reported and skipped over instead of ending the test, because the checks below need a
        // dialog that is still open.
        if (f.answer) {
            ADD_FAILURE() << c.name << ": answered";
            continue;
        }
        EXPECT_TRUE(f.dialog->isVisible()) << c.name;
        EXPECT_FALSE(f.message()) << c.name << ": the box is answered";
        if (!c.said) {
            // The silent refusals are the folder names typed when opening or saving a file:
            // "Brimlet" must have taken the dialog into Projetos/Brimlet.
            EXPECT_EQ(f.dialog->directory().absolutePath().toStdString(), f.path(c.typed)) << c.name;
        }
        f.dialog->reject();
        EXPECT_EQ(f.answer, std::vector<std::string>()) << c.name;
    }
    expectNoWarnings();
}

TEST(QtFileChooser, comesUpBelowTheOpenIslandAsItsWindowsOwn)
{
    QWindow island;
    island.setGeometry(100, 0, 500, 120);
    island.show();
    QtFileChooser chooser;
    bool answered = false;
    // The stage gives the parent window, the area to keep clear and an empty hold.
    chooser.choose({.kind = FileRequest::Kind::save, .name = "Notas.md"}, {&island, island.geometry(), {}},
                   [&](std::vector<std::string>) { answered = true; });
    QFileDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), &island);
    // QRect::bottom() is the last row inside: 119 for a height of 120 from 0. One more is the
    // first row below the island, and the gap is counted from there.
    EXPECT_EQ(dialog->pos().y(), island.geometry().bottom() + 1 + DialogPlacement::gap) << "just below the island";
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal) << "the island takes no input meanwhile";
    dialog->reject();
    EXPECT_TRUE(waitUntil([&] { return answered; }));
    expectNoWarnings();
}

namespace {

/// The portal chooser on a private bus, the toolkit's dialog replaced by a fake behind it.
struct PortalFixture {
    // The order of the members matters: the bus needs the home, the client the bus, and the
    // chooser both the client and the fallback. They are destroyed in reverse, so the chooser goes
    // before what it uses.
    TempHome home;
    PrivateBus bus{home.path()};
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("chooser"));
    FakeFileChooser fallback;
    PortalFileChooser chooser{client, fallback};
    // One slot for each call of choose(), in order. A slot is empty while its dialog is open and
    // holds an empty list after a cancel.
    std::vector<std::optional<std::vector<std::string>>> answers;

    // The body runs before the members are destroyed, so the name is given up while the bus is
    // still there. The next fixture can then use "chooser" for its own bus.
    ~PortalFixture() { QDBusConnection::disconnectFromBus(QStringLiteral("chooser")); }

    void choose(const FileRequest& request, const DialogStage& stage = {})
    {
        // The callback keeps the index and not a reference: further calls may grow the vector and
        // move its elements while this answer is pending.
        const std::size_t at = answers.size();
        answers.emplace_back();
        chooser.choose(request, stage, [this, at](std::vector<std::string> paths) { answers[at] = std::move(paths); });
    }
};

}  // namespace

TEST(PortalFileChooser, asksTheDesktopsPortalAndTakesItsAnswerFromTheRequestsSignal)
{
    PortalFixture f;
    ASSERT_FALSE(f.bus.address().isEmpty()) << "dbus-daemon did not start";
    MockFileChooserPortal portal(f.bus.address());
    ASSERT_TRUE(portal.cameUp());

    f.choose({.kind = FileRequest::Kind::folder, .acceptLabel = "Mover", .folder = "/srv/fotos"});
    f.choose({.kind = FileRequest::Kind::files, .multiple = true, .filters = {{"Imagens", {"*.png", "*.jpg"}}}});
    f.choose({.kind = FileRequest::Kind::save, .name = "Notas.md", .filters = {{"Markdown", {"*.md"}}}});
    f.choose({.kind = FileRequest::Kind::folder, .title = "Escolha a pasta dos seus calendários"});
    // All four requests are open together, so each answer below must find its way to the call it
    // belongs to.
    ASSERT_TRUE(waitUntil([&] { return portal.waiting() == 4; }));
    const QJsonArray calls = portal.calls();
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[3].toObject()["title"], "Escolha a pasta dos seus calendários") << "the title asked for";
    const QJsonObject folder = calls[0].toObject()["options"].toObject();
    EXPECT_EQ(calls[0].toObject()["method"], "OpenFile");
    EXPECT_EQ(calls[0].toObject()["title"], "Find Directory") << "the toolkit's own words, untranslated here";
    EXPECT_EQ(folder["directory"], true);
    EXPECT_EQ(folder["multiple"], false);
    EXPECT_EQ(folder["accept_label"], "Mover");
    EXPECT_EQ(folder["current_folder"], "/srv/fotos");
    EXPECT_EQ(folder["modal"], true);
    const QJsonObject files = calls[1].toObject()["options"].toObject();
    // What does not apply is left out and not sent as false: no "directory" when asking for files,
    // and no "multiple" when saving.
    EXPECT_FALSE(files.contains("directory"));
    EXPECT_EQ(files["multiple"], true);
    // One filter with its name and a list of pairs; the 0 in each pair marks a glob pattern, as
    // opposed to a MIME type.
    EXPECT_EQ(files["filters"],
              QJsonArray({QJsonArray({"Imagens", QJsonArray({QJsonArray({0, "*.png"}), QJsonArray({0, "*.jpg"})})})}));
    const QJsonObject save = calls[2].toObject()["options"].toObject();
    EXPECT_EQ(calls[2].toObject()["method"], "SaveFile");
    EXPECT_EQ(save["current_name"], "Notas.md");
    EXPECT_FALSE(save.contains("multiple"));
    EXPECT_TRUE(std::all_of(f.answers.begin(), f.answers.end(), [](const auto& a) { return !a; }))
        << "nothing is answered before the user answers";

    // The choice (only its local files), a cancel, and any other end, which is no choice either.
    ASSERT_TRUE(portal.answer(0, {"file:///srv/fotos/2024", "https://exemplo.com/x"}));
    ASSERT_TRUE(portal.answer(1));
    ASSERT_TRUE(portal.answer(2));
    ASSERT_TRUE(portal.answer(3));
    ASSERT_TRUE(waitUntil([&] { return f.answers[3].has_value(); }));
    // Two addresses were sent and one path arrives: the file address is turned into a path, and
    // the https one is dropped.
    EXPECT_EQ(f.answers[0], std::vector<std::string>{"/srv/fotos/2024"});
    EXPECT_EQ(f.answers[1], std::vector<std::string>());
    EXPECT_EQ(f.answers[2], std::vector<std::string>());
    EXPECT_TRUE(f.fallback.asked.empty()) << "the portal answered: no second dialog";
}

TEST(PortalFileChooser, namesTheAskingWindowForThePortalsDialogToBelongTo)
{
    PortalFixture f;
    MockFileChooserPortal portal(f.bus.address());
    ASSERT_TRUE(portal.cameUp());
    QWindow island;
    // Creates the native window without showing it, which is enough for it to have an id.
    island.create();
    f.choose({.kind = FileRequest::Kind::files}, {&island, {}, {}});
    f.choose({.kind = FileRequest::Kind::files});
    ASSERT_TRUE(waitUntil([&] { return portal.waiting() == 2; }));
    const QJsonArray calls = portal.calls();
    // Only an X11 window has a name the portal knows; the tests' platform has none.
    const QString expected = QGuiApplication::platformName() == "xcb"
                                 ? QStringLiteral("x11:") + QString::number(island.winId(), 16)
                                 : QString();
    EXPECT_EQ(calls[0].toObject()["parent_window"].toString(), expected);
    EXPECT_EQ(calls[1].toObject()["parent_window"].toString(), "");
}

TEST(PortalFileChooser, fallsBackOnTheToolkitsDialogWhereNoPortalAnswersOrItCannotAsk)
{
    PortalFixture f;
    ASSERT_FALSE(f.bus.address().isEmpty());
    QWindow island;
    const DialogStage stage{&island, {10, 0, 300, 100}, {}};
    // No portal on this bus.
    f.choose({.kind = FileRequest::Kind::folder, .acceptLabel = "Mover"}, stage);
    // The absence of a portal shows only in the reply to the call, so the fallback is asked later
    // and has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return !f.fallback.asked.empty(); }));
    // The request and its stage reach the fallback as they were given, so its dialog has the same
    // label, parent and place.
    EXPECT_EQ(f.fallback.asked.front().request.acceptLabel, "Mover");
    EXPECT_EQ(f.fallback.asked.front().stage.parent, &island);
    EXPECT_EQ(f.fallback.asked.front().stage.clear, stage.clear);
    f.fallback.answer({"/srv"});
    EXPECT_EQ(f.answers[0], std::vector<std::string>{"/srv"});

    // Files and folders in one selection, which the portal cannot ask for, go to the toolkit's dialog at once.
    MockFileChooserPortal portal(f.bus.address());
    ASSERT_TRUE(portal.cameUp());
    f.choose({.kind = FileRequest::Kind::filesAndFolders, .multiple = true});
    // Checked without waiting, as no call to the portal comes first. The count is 1 and not 2
    // because the request answered above has left the list.
    ASSERT_EQ(f.fallback.asked.size(), 1u);
    EXPECT_EQ(portal.calls().size(), 0);

    // Nor does a chooser without a bus wait on one.
    FakeFileChooser toolkit;
    // The connection is not open, so the chooser can tell at once and asks the toolkit within the
    // call.
    PortalFileChooser offline(QDBusConnection(QStringLiteral("no bus")), toolkit);
    offline.choose({.kind = FileRequest::Kind::files}, {}, [](std::vector<std::string>) {});
    EXPECT_EQ(toolkit.asked.size(), 1u);
}

// A folder to start in that is not there: the nearest one above it that is, never the app's working folder.
TEST(FileDialogs, startInTheNearestFolderThereAndUnderTheTitleAskedFor)
{
    TempHome home;
    const fs::path calendars = home.path() / ".local" / "share" / "calendars";
    // The parent is made but "calendars" itself is not, so both missing paths must climb to
    // "share": one level for the first, two for "calendars/pessoal".
    fs::create_directories(home.path() / ".local" / "share");
    auto chooser = std::make_shared<FakeFileChooser>();
    FileDialogs dialogs(chooser);
    // The returned function keeps the title and can be called repeatedly, with a different start
    // each time.
    const auto choose = dialogs.folderChooser("Escolha a pasta");
    struct Case {
        const char* name;
        std::optional<std::string> start;
        std::string expected;
    };
    const Case cases[] = {
        {"there", home.path().string(), home.path().string()},
        {"not there: its folder", calendars.string(), calendars.parent_path().string()},
        {"two levels not there", (calendars / "pessoal").string(), calendars.parent_path().string()},
        {"a file: its folder", (home.path() / "nota.txt").string(), home.path().string()},
        {"none: the toolkit's choice", std::nullopt, ""},
    };
    // Has to exist before the loop: a start that is a file must lead to the folder holding it.
    std::ofstream(home.path() / "nota.txt") << "x";
    for (const Case& c : cases) {
        choose(c.start, [](std::optional<std::string>) {});
        // One request at a time: the answer at the end of each round takes it off the list, so
        // front() is the one for this case.
        ASSERT_EQ(chooser->asked.size(), 1u) << c.name;
        EXPECT_EQ(chooser->asked.front().request.folder, c.expected) << c.name;
        EXPECT_EQ(chooser->asked.front().request.title, "Escolha a pasta") << c.name;
        chooser->answer({});
    }
}

TEST(FileDialogs, holdTheStageUntilTheAnswerIsHandedOn)
{
    auto chooser = std::make_shared<FakeFileChooser>();
    FileDialogs dialogs(chooser);
    Holds holds;
    QWindow window;
    // Called for each dialog and not once, so every request takes a hold of its own; the two
    // dialogs below end in two releases.
    dialogs.setStage([&] { return DialogStage{&window, {}, holds.take()}; });

    std::vector<std::optional<std::string>> folders;
    dialogs.chooseFolder("/srv", [&](std::optional<std::string> folder) {
        // Runs inside answer(). Whatever the receiver does with the folder happens while the stage
        // is still held, and the release follows after it returns.
        EXPECT_EQ(holds.released, 0) << "still held while the answer is handed on";
        folders.push_back(folder);
    });
    ASSERT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(chooser->asked.front().request.kind, FileRequest::Kind::folder);
    EXPECT_EQ(chooser->asked.front().request.folder, "/srv");
    EXPECT_EQ(chooser->asked.front().stage.parent, &window);
    EXPECT_EQ(holds.released, 0);
    // Two paths are offered although one folder was asked for; the first is handed on and the
    // second is dropped.
    chooser->answer({"/srv/a", "/srv/b"});
    EXPECT_EQ(folders, (std::vector<std::optional<std::string>>{"/srv/a"}));
    EXPECT_EQ(holds.released, 1) << "released once answered";

    std::vector<std::optional<std::string>> saved;
    dialogs.saveFile("Notas.md", {"Markdown", {"*.md"}},
                     [&](std::optional<std::string> path) { saved.push_back(path); });
    EXPECT_EQ(chooser->asked.front().request.kind, FileRequest::Kind::save);
    EXPECT_EQ(chooser->asked.front().request.name, "Notas.md");
    ASSERT_EQ(chooser->asked.front().request.filters.size(), 1u);
    // The empty list that means a cancel is turned into no path, and it releases the hold just as
    // a choice does.
    chooser->answer({});
    EXPECT_EQ(saved, (std::vector<std::optional<std::string>>{std::nullopt})) << "cancelled";
    EXPECT_EQ(holds.released, 2);
}
