/*
 * Runs two modal dialogs on the stack and returns what was entered as plain values. Both wait in
 * exec, which runs an event loop of its own, so other events are still handled before the caller
 * goes on. The file panel is a QFileDialog subclass that changes how a choice is accepted and what
 * its button says, while the address form is built here from single widgets.
 */
#include "Skerrow/Features/Shortcuts/ShortcutDialogs.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace skerrow {
namespace {

/// Takes folders as well as files: the toolkit's own panel would open a chosen folder instead of taking it.
class ItemsDialog : public QFileDialog {
public:
    // The connection is queued so that the renaming runs after the panel has dealt with the new
    // selection; called directly, it could be overwritten by the panel's own text.
    ItemsDialog(const QString& start) : QFileDialog(nullptr, QString(), start)
    {
        // The panel names its button "Open" again whenever a folder is picked; it adds, whatever is picked.
        connect(this, &QFileDialog::currentChanged, this, &ItemsDialog::nameTheButton, Qt::QueuedConnection);
    }

protected:
    // The panel makes its buttons as it first shows, with their own texts.
    void showEvent(QShowEvent* event) override
    {
        // The base goes first, or there might be no button yet to rename.
        QFileDialog::showEvent(event);
        nameTheButton();
    }
    void accept() override
    {
        // QDialog::accept closes the panel with the selection as it stands, so a picked folder is
        // returned like a file. It bypasses the panel's filesSelected signal, so the paths must be
        // read from selectedFiles after exec. With nothing selected, the panel's own handling
        // applies.
        if (!selectedFiles().isEmpty()) QDialog::accept();
        else QFileDialog::accept();
    }

private:
    void nameTheButton()
    {
        // Does nothing when the panel has no button box or no Open button.
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) open->setText(QStringLiteral("Adicionar"));
        }
    }
};

}  // namespace

std::vector<std::string> ShortcutDialogs::chooseFiles(const std::string& start)
{
    ItemsDialog dialog(QString::fromStdString(start));
    dialog.setObjectName(QStringLiteral("shortcutFilesDialog"));
    // The accept override and the renamed button work on Qt's own widgets; the desktop's native
    // panel would use neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Allows several paths at once, and leaves selectedFiles empty when nothing is picked, which
    // accept relies on.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    std::vector<std::string> chosen;
    if (dialog.exec() != QDialog::Accepted) return chosen;
    for (const QString& path : dialog.selectedFiles()) chosen.push_back(path.toStdString());
    return chosen;
}

std::optional<ShortcutsService::AddressAnswer> ShortcutDialogs::askAddress()
{
    // Every widget below is a child of this local dialog and is freed with it on return.
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("shortcutAddressDialog"));
    dialog.setWindowTitle(qtext(L("Adicionar endereço")));
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new QLabel(qtext(L("Adicionar endereço")), &dialog);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto* detail = new QLabel(qtext(L("Site (https://…), e-mail (mailto:…) ou link de um app instalado.")), &dialog);
    detail->setWordWrap(true);
    layout->addWidget(detail);
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("name"));
    name->setPlaceholderText(qtext(L("Nome (opcional)")));
    name->setFixedWidth(280);
    layout->addWidget(name);
    auto* address = new QLineEdit(&dialog);
    address->setObjectName(QStringLiteral("address"));
    address->setPlaceholderText(qtext(L("exemplo.com")));
    address->setFixedWidth(280);
    layout->addWidget(address);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* add = buttons->addButton(qtext(L("Adicionar")), QDialogButtonBox::AcceptRole);
    buttons->addButton(qtext(L("Cancelar")), QDialogButtonBox::RejectRole);
    add->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    address->setFocus();
    // Cancel, Escape and closing the window all end here.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The address comes first in the answer, the reverse of the order on screen.
    return ShortcutsService::AddressAnswer{address->text().toStdString(), name->text().toStdString()};
}

}  // namespace skerrow
