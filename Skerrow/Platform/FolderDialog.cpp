/*
 * Shows a folder picker without blocking and turns its `finished` signal into one call of `done`.
 * `choose` builds the dialog and passes it to `open`, which has it delete itself on closing.
 */
#include "Skerrow/Platform/FolderDialog.h"

#include <QFileDialog>

namespace skerrow::FolderDialog {

void choose(const std::optional<std::string>& start, std::function<void(std::optional<std::string>)> done)
{
    auto* dialog = new QFileDialog(nullptr, QString(), start ? QString::fromStdString(*start) : QString());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    open(dialog, std::move(done));
}

void open(QFileDialog* dialog, std::function<void(std::optional<std::string>)> done)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        // A cancelled dialog can still report a selection, so the result is checked as well.
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty()) done(chosen.front().toStdString());
        else done(std::nullopt);
    });
    dialog->open();
}

}  // namespace skerrow::FolderDialog
