#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class ShortcutsService;

/// The "Atalhos" page: the items of the island's Shortcuts tab, in their order, moved, removed and added from
/// here; every change is the service's, which stores it at once and shows it in the tab.
class ShortcutsPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    /// [{id, name, help, broken}]; `broken` for a file, folder or application that is no longer there.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY listChanged)
    Q_PROPERTY(bool full READ full NOTIFY listChanged)
    Q_PROPERTY(QString footer READ footer CONSTANT)

public:
    /// Asks the user for files or for one folder; `done` gets the chosen paths, none when cancelled.
    using Chooser = std::function<void(bool folder, std::function<void(std::vector<std::string>)> done)>;

    struct Context {
        ShortcutsService& shortcuts;
        Chooser choose;
    };

    explicit ShortcutsPaneModel(Context context, QObject* parent = nullptr);

    QVariantList rows() const;
    bool full() const;
    QString footer() const;

    Q_INVOKABLE void move(const QString& id, int offset);
    Q_INVOKABLE void remove(const QString& id);
    /// Applications and files, or a folder: each joins at the end while there is room.
    Q_INVOKABLE void chooseFiles();
    Q_INVOKABLE void chooseFolder();

signals:
    void listChanged();

private:
    void choose(bool folder);

    Context m_context;
    QPointer<ShortcutsService> m_service;
};

}  // namespace skerrow
