/*
 * Turns the shortcut list into rows of finished values for a QML grid. refresh builds every row
 * through rowOf, which joins the item with the stay-awake state, its picture and the armed set,
 * and data then only reads the stored rows. The model does not watch its sources, so its owner
 * must call refresh after any of them changes.
 */
#include "Skerrow/Features/Shortcuts/ShortcutTilesModel.h"

#include "Skerrow/Features/Shortcuts/ShortcutIcons.h"
#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "SkerrowKit/Features/Shortcuts/ShortcutTile.h"

#include <algorithm>

namespace skerrow {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

// The services and the armed set are kept by reference: they must outlive the model, and must be
// fully built before it, since the constructor already reads them.
ShortcutTilesModel::ShortcutTilesModel(const ShortcutsService& shortcuts, const StayAwakeService& stayAwake,
                                       const std::set<std::string>& armed, QObject* parent)
    : QAbstractListModel(parent), m_shortcuts(shortcuts), m_stayAwake(stayAwake), m_armed(armed)
{
    refresh();
}

int ShortcutTilesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ShortcutTilesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case itemIdRole: return text(row.id);
    case titleRole: return row.title;
    case helpRole: return row.help;
    case imageRole: return row.image;
    case plateSymbolRole: return row.plateSymbol;
    case glyphRole: return row.glyph;
    case glyphOnRole: return row.glyphOn;
    case glyphWarningRole: return row.glyphWarning;
    case stateNameRole: return row.stateName;
    case isFolderRole: return row.isFolder;
    case armedRole: return row.armed;
    }
    // Roles outside the model's own, such as Qt::DisplayRole, give an empty value.
    return {};
}

QHash<int, QByteArray> ShortcutTilesModel::roleNames() const
{
    // QML delegates bind to these names, so renaming one breaks them without a compile error.
    return {{itemIdRole, "itemId"},
            {titleRole, "title"},
            {helpRole, "help"},
            {imageRole, "image"},
            {plateSymbolRole, "plateSymbol"},
            {glyphRole, "glyph"},
            {glyphOnRole, "glyphOn"},
            {glyphWarningRole, "glyphWarning"},
            {stateNameRole, "stateName"},
            {isFolderRole, "isFolder"},
            {armedRole, "armed"}};
}

ShortcutTilesModel::Row ShortcutTilesModel::rowOf(const ShortcutItem& item) const
{
    // Worked out for the moment of the refresh; the row keeps the result until the next one,
    // whatever the clock does.
    const bool on = ShortcutTile::isOn(item, m_stayAwake.mode(), m_stayAwake.currentTime(), m_stayAwake.isHolding());
    const auto picture = ShortcutIcons::picture(m_shortcuts, item);
    // A plain symbol counts as a picture just as an icon does when the glyph is chosen.
    const auto glyph = ShortcutTile::glyph(item, !picture.image.isEmpty() || !picture.symbol.isEmpty(), on);
    // Designated initializers must follow the order in which Row declares its members.
    return {.id = item.id,
            .title = text(ShortcutTile::title(item)),
            .help = text(ShortcutTile::help(item)),
            .image = picture.image,
            .plateSymbol = picture.symbol,
            .glyph = glyph ? text(glyph->symbol) : QString(),
            .stateName = text(ShortcutTile::stateName(item, on)),
            .glyphOn = glyph && glyph->on,
            .glyphWarning = glyph && glyph->warning,
            .isFolder = item.kind == ShortcutItem::Kind::folder,
            .armed = m_armed.contains(item.id)};
}

void ShortcutTilesModel::refresh()
{
    std::vector<Row> rows;
    for (const ShortcutItem& item : m_shortcuts.list().items()) rows.push_back(rowOf(item));
    // Only ids and their order count: going from a, b to b, a or to a alone resets the model,
    // while arming a in an unchanged a, b does not. The comparison has to come before m_rows is
    // replaced.
    const bool sameItems = std::ranges::equal(rows, m_rows, [](const Row& a, const Row& b) { return a.id == b.id; });
    if (!sameItems) {
        beginResetModel();
        // The rows change between begin and end, so views never see new rows under the old count.
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    m_rows = std::move(rows);
    // Naming no roles means that all may have changed. An empty list has no last row to name,
    // hence the check.
    if (!m_rows.empty()) emit dataChanged(index(0), index(rowCount() - 1));
}

}  // namespace skerrow
