/*
 * Builds a form for a name and an address on the heap and hands it to DialogPlacement::present, so
 * the answer comes through a callback and not as a return value. Both buttons end the dialog
 * through accept or reject, and its finished signal is the one place where the answer is read,
 * passed on and the stage let go.
 */
#include "Skerrow/Features/Shortcuts/AddressDialog.h"

#include "Skerrow/Platform/DialogPlacement.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace skerrow {

void AddressDialog::ask(const DialogStage& stage,
                        std::function<void(std::optional<ShortcutsService::AddressAnswer>)> done)
{
    auto* dialog = new QDialog;
    // The dialog has no parent to free it, so closing it must; its fields and the handler below go
    // with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("shortcutAddressDialog"));
    dialog->setWindowTitle(qtext(L("Adicionar endereço")));
    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QLabel(qtext(L("Adicionar endereço")), dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* detail = new QLabel(qtext(L("Site (https://…), e-mail (mailto:…) ou link de um app instalado.")), dialog);
    detail->setWordWrap(true);
    layout->addWidget(detail);
    auto* name = new QLineEdit(dialog);
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(qtext(L("Nome (opcional)")));
    name->setFixedWidth(280);
    layout->addWidget(name);
    auto* address = new QLineEdit(dialog);
    address->setObjectName(QStringLiteral("address"));
    address->setPlaceholderText(qtext(L("exemplo.com")));
    address->setFixedWidth(280);
    layout->addWidget(address);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* add = buttons->addButton(qtext(L("Adicionar")), QDialogButtonBox::AcceptRole);
    buttons->addButton(qtext(L("Cancelar")), QDialogButtonBox::RejectRole);
    // Enter in either field then presses this button.
    add->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The address takes the focus though the name stands above it, since the name may stay empty.
    address->setFocus();
    // finished also comes for Escape and for closing the window, both as a rejection. The fields
    // are the dialog's children, so they can still be read here.
    QObject::connect(
        dialog, &QDialog::finished, dialog,
        [address, name, hold = stage.hold, done = std::move(done)](int result) mutable {
            if (result == QDialog::Accepted) {
                // The texts go on as typed; an empty address is still an answer, distinct from
                // nullopt.
                done(ShortcutsService::AddressAnswer{address->text().toStdString(), name->text().toStdString()});
            } else {
                done(std::nullopt);
            }
            // Released only after done has run, so the stage stays held during the callback. The
            // lambda is mutable for this line.
            hold.reset();
        });
    DialogPlacement::present(*dialog, stage);
}

}  // namespace skerrow
