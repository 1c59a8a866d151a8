/*
 * Sets up a file dialog for saving and passes it, with the callback, to `FolderDialog::open`,
 * which shows it and reports the result.
 */
#include "Skerrow/Platform/SaveDialog.h"

#include "Skerrow/Platform/FolderDialog.h"

#include <QFileDialog>

namespace skerrow::SaveDialog {

void choose(const std::string& name, const std::string& filter, std::function<void(std::optional<std::string>)> done)
{
    auto* dialog = new QFileDialog(nullptr, QString(), QString::fromStdString(name), QString::fromStdString(filter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Lets the user name a file that does not exist yet.
    dialog->setFileMode(QFileDialog::AnyFile);
    FolderDialog::open(dialog, std::move(done));
}

}  // namespace skerrow::SaveDialog
