#pragma once

#include "SkerrowKit/Features/Shortcuts/ShortcutItem.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace skerrow {

class ShortcutsService;
class StayAwakeService;

/// The user's tiles of the Shortcuts tab in list order, as the grid draws them. A change that keeps the same items
/// in the same order only changes their rows' values, so the tiles stay on screen (with the pointer over them).
class ShortcutTilesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Shortcuts page model makes its tiles.")

public:
    enum Role {
        itemIdRole = Qt::UserRole + 1,
        titleRole,
        helpRole,
        /// An icon's image URL, else empty.
        imageRole,
        /// The plain symbol drawn on the icon's plate when the target has no icon; else empty.
        plateSymbolRole,
        /// The glyph of a tile without a picture: its symbol (empty with a picture), on and warning looks.
        glyphRole,
        glyphOnRole,
        glyphWarningRole,
        /// "Ligado" or "Desligado" for a keep-awake action.
        stateNameRole,
        isFolderRole,
        /// The remove badge was clicked once in the last three seconds.
        armedRole,
    };

    ShortcutTilesModel(const ShortcutsService& shortcuts, const StayAwakeService& stayAwake,
                       const std::set<std::string>& armed, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Reads the list, the stay-awake state and the icons again.
    void refresh();

private:
    struct Row {
        std::string id;
        QString title, help, image, plateSymbol, glyph, stateName;
        bool glyphOn = false, glyphWarning = false, isFolder = false, armed = false;
    };
    Row rowOf(const ShortcutItem& item) const;

    const ShortcutsService& m_shortcuts;
    const StayAwakeService& m_stayAwake;
    const std::set<std::string>& m_armed;
    std::vector<Row> m_rows;
};

}  // namespace skerrow
