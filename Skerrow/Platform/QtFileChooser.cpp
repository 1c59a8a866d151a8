#include "Skerrow/Platform/QtFileChooser.h"

#include "Skerrow/Platform/DialogPlacement.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace skerrow {
namespace {

/// The kinds in the list's "Tipo" column: a folder's and a link's are words Qt's catalogues lack, and would show in
/// English; a file's is its type's own description, which the system gives in the user's language.
class KindNames : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return qtOrOurs("Folder", L("Pasta"));
        if (info.isSymLink()) return qtOrOurs("Shortcut", L("Atalho"));
        return QFileIconProvider::type(info);
    }

private:
    /// Qt's word where its catalogue has one, else ours.
    static QString qtOrOurs(const char* word, const std::string& ours)
    {
        const QString translated = QCoreApplication::translate("QAbstractFileIconProvider", word);
        return translated == QLatin1String(word) ? qtext(ours) : translated;
    }
};

/// Qt's dialog, which for files and folders in one selection takes a chosen folder as it is: Qt's own would
/// open it instead. It says what it will not take, and asks before replacing a file, in boxes that do not wait:
/// Qt's own would wait on them.
class FilesDialog : public QFileDialog {
public:
    FilesDialog(bool takesFolders, const QString& acceptLabel)
        : m_takesFolders(takesFolders), m_acceptLabel(acceptLabel)
    {
        setOption(QFileDialog::DontConfirmOverwrite);
        // Not owned by the dialog, and read by its list until the end: one for every dialog, for the whole run.
        static KindNames kinds;
        setIconProvider(&kinds);
        // The dialog names its button "Open" again whenever a folder is picked; it takes it all the same.
        if (m_takesFolders) {
            connect(this, &QFileDialog::currentChanged, this, &FilesDialog::nameTheButton, Qt::QueuedConnection);
        }
    }

    /// Qt's name field drops from the list what it named before only while it has the focus: an edit without it
    /// (a drop from another window) would leave every earlier match chosen too.
    void followTheNameField()
    {
        QLineEdit* name = nameField();
        auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (!m_takesFolders || !name || !list) return;
        // An edit is told before the text's change, on which Qt selects what the field names.
        connect(name, &QLineEdit::textEdited, this, [name, list] {
            if (!name->hasFocus()) list->selectionModel()->clear();
        });
    }

protected:
    // The dialog makes its buttons as it first shows, with their own texts.
    void showEvent(QShowEvent* event) override
    {
        QFileDialog::showEvent(event);
        if (m_takesFolders) nameTheButton();
    }
    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (chosen.isEmpty()) return QFileDialog::accept();
        if (acceptMode() == AcceptSave) return askToReplace(chosen.first());
        if (fileMode() == Directory) return acceptFolder(chosen.first());
        acceptFiles(chosen);
    }
    // The name field's completion list is a pop-up that holds the pointer: left to go with the dialog, it stays
    // up until the dialog is deleted, and a click on the island meanwhile only closes it.
    void done(int result) override
    {
        for (QCompleter* completer : findChildren<QCompleter*>()) {
            if (QAbstractItemView* list = completer->popup()) list->hide();
        }
        QFileDialog::done(result);
    }

private:
    void acceptFiles(const QStringList& chosen)
    {
        for (const QString& path : typedList()) {
            if (!QFileInfo::exists(path)) return refuseFile(path);
        }
        for (const QString& path : chosen) {
            const QFileInfo file(path);
            if (!file.exists()) return refuseFile(path);
            // Qt opens a folder named among files.
            if (file.isDir() && !m_takesFolders) return QFileDialog::accept();
        }
        if (m_takesFolders) QDialog::accept();
        else QFileDialog::accept();
    }
    void refuseFile(const QString& path)
    {
        say(QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given."), path);
    }
    /// The names of a quoted list in the name field: Qt chooses, and answers, only those that are there.
    QStringList typedList() const
    {
        const QLineEdit* name = nameField();
        if (!name) return {};
        const QStringList parts = name->text().split(QLatin1Char('"'));
        QStringList paths;
        // Names sit between the quotes, every other part.
        for (qsizetype i = 1; i < parts.size(); i += 2) {
            if (!parts[i].isEmpty()) paths << directory().absoluteFilePath(parts[i]);
        }
        return paths;
    }
    void acceptFolder(const QString& path)
    {
        if (QFileInfo(path).isDir()) return QFileDialog::accept();
        // Also a file's name, on which Qt would do nothing at all.
        say(QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct directory name was given."), path);
    }
    void askToReplace(const QString& path)
    {
        const QFileInfo file(path);
        // Qt opens a folder named here, and takes a new name at once.
        if (!file.exists() || file.isDir()) return QFileDialog::accept();
        QMessageBox* box = say(QFileDialog::tr("%1 already exists.\nDo you want to replace it?"), path,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // Told not to ask, Qt's own takes the name then.
        connect(box->button(QMessageBox::Yes), &QAbstractButton::clicked, this, [this] { QFileDialog::accept(); });
    }
    /// Qt's own words about `path`, in a box that does not wait on them.
    QMessageBox* say(const QString& words, const QString& path, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                     QMessageBox::StandardButton preferred = QMessageBox::NoButton)
    {
        auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), words.arg(QFileInfo(path).fileName()), buttons,
                                    this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setDefaultButton(preferred);
        box->open();
        return box;
    }
    /// Qt's field where a name is typed; null should a Qt lack it.
    QLineEdit* nameField() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }
    void nameTheButton()
    {
        if (m_acceptLabel.isEmpty()) return;
        if (auto* buttons = findChild<QDialogButtonBox*>()) {
            if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) open->setText(m_acceptLabel);
        }
    }

    bool m_takesFolders;
    QString m_acceptLabel;
};

QStringList nameFilters(const std::vector<FileRequest::Filter>& filters)
{
    QStringList out;
    for (const auto& filter : filters) {
        QStringList patterns;
        for (const auto& pattern : filter.patterns) patterns << qtext(pattern);
        out << qtext(filter.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

void setMode(QFileDialog& dialog, const FileRequest& request)
{
    const auto existing = request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile;
    switch (request.kind) {
    case FileRequest::Kind::files:
    case FileRequest::Kind::filesAndFolders: dialog.setFileMode(existing); break;
    case FileRequest::Kind::folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case FileRequest::Kind::save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.name.empty()) dialog.selectFile(qtext(request.name));
        break;
    }
}

}  // namespace

void QtFileChooser::choose(const FileRequest& request, const DialogStage& stage, Answer done)
{
    auto* dialog = new FilesDialog(request.kind == FileRequest::Kind::filesAndFolders, qtext(request.acceptLabel));
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own, not a platform theme's: the portal already stands for the desktop's.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->followTheNameField();
    // Where the request names none, the home folder, not wherever the app was started from.
    dialog->setDirectory(request.folder.empty() ? QDir::homePath() : qtext(request.folder));
    if (!request.filters.empty()) dialog->setNameFilters(nameFilters(request.filters));
    setMode(*dialog, request);
    if (!request.acceptLabel.empty()) dialog->setLabelText(QFileDialog::Accept, qtext(request.acceptLabel));
    if (!request.title.empty()) dialog->setWindowTitle(qtext(request.title));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        std::vector<std::string> chosen;
        if (result == QDialog::Accepted) {
            for (const QString& path : dialog->selectedFiles()) chosen.push_back(path.toStdString());
        }
        done(std::move(chosen));
    });
    DialogPlacement::present(*dialog, stage);
}

}  // namespace skerrow
