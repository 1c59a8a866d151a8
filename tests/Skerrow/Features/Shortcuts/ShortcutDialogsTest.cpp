// The add menu's two modal panels, answered the way a user would, from inside their own event loops.
#include "Skerrow/Features/Shortcuts/ShortcutDialogs.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// Runs `answer` on the modal panel once it is up.
void whenUp(std::function<void(QWidget*)> answer)
{
    // Must be called before the panel opens, because the panel's call does not return until it is
    // answered. The timer lives on the heap to outlast this function, and it fires inside the
    // panel's own event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* panel = QApplication::activeModalWidget();
        if (!panel || !panel->isVisible()) return;
        // The running lambda belongs to this timer's connection, so the timer is deleted later,
        // not here. It is stopped before the answer runs, since an answer that spins the event
        // loop could otherwise be started a second time.
        poll->deleteLater();
        poll->stop();
        answer(panel);
    });
    poll->start(10);
}

}  // namespace

TEST(ShortcutDialogs, theAddressDialogGivesWhatWasTypedOrNothingWhenCancelled)
{
    // The assertions in here return only from the lambda. If the fields were missing, nobody would
    // press a button and the panel would stay open.
    whenUp([](QWidget* panel) {
        EXPECT_EQ(panel->windowTitle(), "Adicionar endereço");
        auto* address = panel->findChild<QLineEdit*>("address");
        auto* name = panel->findChild<QLineEdit*>("name");
        ASSERT_TRUE(address && name);
        EXPECT_EQ(address->placeholderText(), "exemplo.com");
        EXPECT_EQ(name->placeholderText(), "Nome (opcional)");
        EXPECT_EQ(panel->focusWidget(), address);
        address->setText("zoommtg://reuniao");
        name->setText("Reunião");
        for (auto* button : panel->findChildren<QPushButton*>())
            if (button->text() == "Adicionar") button->click();
    });
    // Blocks until the lambda above has pressed the button, so all of its checks have run by the
    // next line.
    const auto answer = ShortcutDialogs::askAddress();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->address, "zoommtg://reuniao");
    EXPECT_EQ(answer->name, "Reunião");

    whenUp([](QWidget* panel) {
        for (auto* button : panel->findChildren<QPushButton*>())
            if (button->text() == "Cancelar") button->click();
    });
    // Cancelling yields an empty optional, not an answer with empty fields.
    EXPECT_FALSE(ShortcutDialogs::askAddress());
    // The offscreen platform's word on every top-level widget.
    for (const QString& warning : takeWarnings())
        EXPECT_TRUE(warning.contains("propagateSizeHints")) << warning.toStdString();
}

TEST(ShortcutDialogs, theOpenPanelTakesAFolderAsItIs)
{
    TempHome home;
    const std::string folder = home.path().string() + "/Projetos";
    std::filesystem::create_directories(folder);
    whenUp([&](QWidget* panel) {
        auto* dialog = qobject_cast<QFileDialog*>(panel);
        ASSERT_TRUE(dialog);
        // The standard Open button is found by its role, and its text is checked afterwards,
        // because the panel relabels it.
        QPushButton* add = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        EXPECT_EQ(add->text(), "Adicionar");
        // Accepting a selected folder must return the folder itself, where a file panel might step
        // into it instead.
        dialog->selectFile(QString::fromStdString(folder));
        add->click();
    });
    EXPECT_EQ(ShortcutDialogs::chooseFiles(home.path().string()), std::vector<std::string>{folder});

    whenUp([](QWidget* panel) { static_cast<QDialog*>(panel)->reject(); });
    // A rejected panel gives an empty list, so callers need no separate sign for cancelling.
    EXPECT_TRUE(ShortcutDialogs::chooseFiles(home.path().string()).empty());
    for (const QString& warning : takeWarnings())
        EXPECT_TRUE(warning.contains("propagateSizeHints")) << warning.toStdString();
}
