#pragma once

#include "Skerrow/Platform/DesktopEntries.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class PreferencesStore;

/// A set of applications kept as one preference of identifiers joined by "," (`ConcealSettings::encode`),
/// shown by the names of their desktop entries and added from an installed entry the user picks.
class AppIdentifierList : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("its page makes it")
    /// Sorted by identifier: [{id, name}]; an application that is not installed shows its identifier.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    /// What an application is known by where the list is read.
    enum class Naming {
        /// The desktop entry's id, its file name without ".desktop".
        desktopID,
        /// The class of its windows, what the window list tells of the application in front.
        windowClass,
    };
    /// Asks the user for one desktop entry; `done` gets its path, or nothing when cancelled.
    using Chooser = std::function<void(std::function<void(std::optional<std::string>)> done)>;

    struct Context {
        PreferencesStore& store;
        std::string_view key;
        /// What a missing preference holds.
        std::string_view missing;
        DesktopEntries applications;
        Naming naming = Naming::desktopID;
        Chooser choose;
    };

    explicit AppIdentifierList(Context context, QObject* parent = nullptr);

    QVariantList rows() const;

    Q_INVOKABLE void remove(const QString& identifier);
    /// The picked application joins the list; a file that is no installed application changes nothing.
    Q_INVOKABLE void choose();
    /// The identifier of an installed entry; nothing for any other file.
    std::optional<std::string> identifier(const std::string& desktopFile) const;
    void add(const std::string& identifier);

signals:
    void rowsChanged();

private:
    std::string stored() const;
    QString nameOf(const std::string& identifier) const;

    Context m_context;
};

}  // namespace skerrow
