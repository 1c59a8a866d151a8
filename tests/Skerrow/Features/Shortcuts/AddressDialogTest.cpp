// The add menu's address dialog, answered the way a user would, while the caller's event loop runs on.
#include "Skerrow/Features/Shortcuts/AddressDialog.h"
#include "tests/support/QtTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

using namespace skerrow;
using namespace skerrow::test;

namespace {

/// The address dialog on screen, once it is up.
QDialog* shownDialog()
{
    // Stays null when the wait runs out, so callers must check the result. The dialog does not
    // block, so it is looked up among the top-level widgets by object name.
    QDialog* found = nullptr;
    waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "shortcutAddressDialog" && widget->isVisible()) {
                found = qobject_cast<QDialog*>(widget);
            }
        }
        return found != nullptr;
    });
    return found;
}

// Buttons are matched by their visible text. With no match nothing is clicked, and the test fails
// at its next check on the answers.
void press(QDialog& dialog, const QString& text)
{
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text) button->click();
}

}  // namespace

TEST(AddressDialog, givesWhatWasTypedOrNothingWhenCancelledAndHoldsItsStageUntilThen)
{
    QWindow island;
    island.setGeometry(0, 0, 400, 100);
    island.show();
    int released = 0;
    const auto stage = [&] {
        // A shared pointer built with a deleter calls it even when the pointer it holds is null.
        // The counter therefore rises exactly when the last copy of a stage's hold is let go.
        return DialogStage{&island, island.geometry(), std::shared_ptr<void>(nullptr, [&](void*) { ++released; })};
    };
    // Each entry is one call of the callback; an empty optional inside it means the dialog was
    // cancelled.
    std::vector<std::optional<ShortcutsService::AddressAnswer>> answers;
    AddressDialog::ask(stage(), [&](auto answer) { answers.push_back(answer); });
    EXPECT_TRUE(answers.empty()) << "shown without blocking";
    QDialog* dialog = shownDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), "Adicionar endereço");
    EXPECT_EQ(dialog->windowHandle()->transientParent(), &island);
    auto* address = dialog->findChild<QLineEdit*>("address");
    auto* name = dialog->findChild<QLineEdit*>("name");
    ASSERT_TRUE(address && name);
    EXPECT_EQ(address->placeholderText(), "exemplo.com");
    EXPECT_EQ(name->placeholderText(), "Nome (opcional)");
    EXPECT_EQ(dialog->focusWidget(), address);
    address->setText("zoommtg://reuniao");
    name->setText("Reunião");
    // Typing alone must not let the stage go; only the answer does.
    EXPECT_EQ(released, 0);
    press(*dialog, "Adicionar");
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->address, "zoommtg://reuniao");
    EXPECT_EQ(answers[0]->name, "Reunião");
    EXPECT_EQ(released, 1) << "the stage goes with the answer";

    AddressDialog::ask(stage(), [&](auto answer) { answers.push_back(answer); });
    ASSERT_TRUE(waitUntil([&] {
        dialog = shownDialog();
        // The answered dialog may still be among the top-level widgets. Its address field holds
        // the typed text, so an empty field identifies the new one.
        return dialog && dialog->findChild<QLineEdit*>("address")->text().isEmpty();
    }));
    press(*dialog, "Cancelar");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]);
    // One release for each of the two stages, so cancelling lets go just as accepting does.
    EXPECT_EQ(released, 2);
    // The offscreen platform's words on every top-level widget it shows and raises.
    for (const QString& warning : takeWarnings())
        EXPECT_TRUE(warning.contains("propagateSizeHints") || warning.contains("does not support raise"))
            << warning.toStdString();
}
