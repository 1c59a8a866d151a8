#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

namespace skerrow {

class PreferencesStore;

/// The "Espelho" page's photo folder: the name of the folder photos go to, the user's choice of another and the
/// way back to the default one. The page's switches and countdown bind their keys directly.
class MirrorSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    Q_PROPERTY(QString folderName READ folderName NOTIFY folderChanged)
    /// A folder was chosen (even one that is gone): "Padrão" then goes back to the default.
    Q_PROPERTY(bool folderChosen READ folderChosen NOTIFY folderChanged)

public:
    using FolderChooser =
        std::function<void(const std::optional<std::string>& start, std::function<void(std::optional<std::string>)>)>;

    struct Context {
        PreferencesStore& store;
        /// The user's Pictures folder.
        std::string pictures;
        FolderChooser chooseFolder;
    };

    explicit MirrorSectionModel(Context context, QObject* parent = nullptr);

    QString folderName() const { return m_folderName; }
    bool folderChosen() const;

    Q_INVOKABLE void chooseFolder();
    Q_INVOKABLE void defaultFolder();
    /// Reads the folder's name again: it may have been renamed or moved meanwhile.
    void refresh();

    /// "Imagens/Brimlet", or "Imagens/Skerrow" while only the older folder exists.
    QString defaultFolderLabel() const;

signals:
    void folderChanged();

private:
    void setFolderName(QString name);

    Context m_context;
    QString m_folderName;
};

}  // namespace skerrow
