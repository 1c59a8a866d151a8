#pragma once

#include "SkerrowKit/Features/Clipboard/ClipItem.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <vector>

namespace skerrow {

/// The rows of the Clipboard tab's list: the shown items, newest first, each with its kind tile (a colour's own
/// colour), title, age line and pin, and which one is selected. Additions at the top and single removals arrive as such, so the list
/// animates only those.
class ClipRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the clipboard page")

public:
    enum Role { itemID = Qt::UserRole + 1, kind, symbol, title, subtitle, favorite, selected, swatch };

    explicit ClipRowsModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void show(std::vector<ClipItem> items, const std::string& selectedID, Date now);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// The kind tile's symbol.
    static QString symbolOf(ClipItem::Kind kind);
    /// The colour a colour item names; invalid for any other item and for a text that does not read as one.
    static QColor swatchOf(const ClipItem& item);

private:
    std::vector<ClipItem> m_items;
    std::string m_selected;
    Date m_now;
};

}  // namespace skerrow
