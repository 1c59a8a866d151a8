/*
 * Keeps a list model in step with a full list of items handed to show() each time. show() compares
 * ids with the rows it holds and reports the smallest change it recognises: one row added at the
 * top, one row removed, or the same rows with new content; anything else is a full reset. data()
 * answers from the items, the selected id and the time that the last show() stored.
 */
#include "Skerrow/Features/Clipboard/ClipRowsModel.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Clipboard/HexColor.h"

#include <algorithm>

namespace skerrow {
namespace {

// Compares the ids of two tails, order included. Each start must not exceed its list's size, as
// the unsigned subtraction would wrap; the calls in show() keep to that.
bool sameIDs(const std::vector<ClipItem>& a, std::size_t aFrom, const std::vector<ClipItem>& b, std::size_t bFrom)
{
    if (a.size() - aFrom != b.size() - bFrom) return false;
    return std::equal(a.begin() + static_cast<long>(aFrom), a.end(), b.begin() + static_cast<long>(bFrom),
                      [](const ClipItem& x, const ClipItem& y) { return x.id == y.id; });
}

}  // namespace

void ClipRowsModel::show(std::vector<ClipItem> items, const std::string& selectedID, Date now)
{
    const std::size_t old = m_items.size();
    const std::size_t count = items.size();
    if (count == old + 1 && sameIDs(items, 1, m_items, 0)) {
        // Qt requires the begin call before the rows change and the end call after, so the ids are
        // compared first and the items moved in between.
        beginInsertRows({}, 0, 0);
        m_items = std::move(items);
        m_selected = selectedID;
        m_now = now;
        endInsertRows();
        // The old rows, now from 1 on, may have a new age line or have lost the selection. With a
        // single row there is no such range.
        if (count > 1) emit dataChanged(index(1), index(static_cast<int>(count) - 1));
        return;
    }
    if (count + 1 == old) {
        // Finds the first difference: from A B C D to A B D it stops at 2, and the tails after it,
        // D and D, match, so row 2 was removed. If the last row went, it stops at count and both
        // tails are empty.
        std::size_t gone = 0;
        while (gone < count && m_items[gone].id == items[gone].id) ++gone;
        if (sameIDs(items, gone, m_items, gone + 1)) {
            beginRemoveRows({}, static_cast<int>(gone), static_cast<int>(gone));
            m_items = std::move(items);
            m_selected = selectedID;
            m_now = now;
            endRemoveRows();
            if (count > 0) emit dataChanged(index(0), index(static_cast<int>(count) - 1));
            return;
        }
    }
    // The same ids in another order do not match, so an item moved to the top ends in the reset
    // below.
    if (count == old && sameIDs(items, 0, m_items, 0)) {
        m_items = std::move(items);
        m_selected = selectedID;
        m_now = now;
        if (count > 0) emit dataChanged(index(0), index(static_cast<int>(count) - 1));
        return;
    }
    beginResetModel();
    m_items = std::move(items);
    m_selected = selectedID;
    m_now = now;
    endResetModel();
}

int ClipRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.size());
}

QVariant ClipRowsModel::data(const QModelIndex& at, int role) const
{
    if (!at.isValid() || at.row() >= rowCount()) return {};
    const ClipItem& item = m_items[static_cast<std::size_t>(at.row())];
    switch (role) {
    case itemID: return qtext(item.id);
    case kind: return qtext(ClipItem::rawValue(item.kind));
    case symbol: return symbolOf(item.kind);
    case title: return qtext(item.title());
    // The age is measured against the time of the last show(), so it moves on only when show() is
    // called again.
    case subtitle: return qtext(item.subtitle(m_now));
    case favorite: return item.favorite;
    case selected: return item.id == m_selected;
    // A name, not a colour: QML gets no invalid colour to test, only an empty text.
    case swatch: {
        // HexArgb puts the alpha first: opaque red is "#ffff0000".
        const QColor colour = swatchOf(item);
        return colour.isValid() ? colour.name(QColor::HexArgb) : QString();
    }
    default: return {};
    }
}

QHash<int, QByteArray> ClipRowsModel::roleNames() const
{
    return {{itemID, "itemID"},     {kind, "kind"},         {symbol, "symbol"},     {title, "title"},
            {subtitle, "subtitle"}, {favorite, "favorite"}, {selected, "selected"}, {swatch, "swatch"}};
}

QString ClipRowsModel::symbolOf(ClipItem::Kind kind)
{
    switch (kind) {
    case ClipItem::Kind::text: return QStringLiteral("textformat");
    case ClipItem::Kind::url: return QStringLiteral("link");
    case ClipItem::Kind::color: return QStringLiteral("paintpalette");
    case ClipItem::Kind::image: return QStringLiteral("photo");
    case ClipItem::Kind::file: return QStringLiteral("doc");
    }
    return {};
}

// Also used by ClipPreviewModel::swatch(), so the row and the preview show the same colour.
QColor ClipRowsModel::swatchOf(const ClipItem& item)
{
    if (item.kind != ClipItem::Kind::color) return {};
    const auto colour = HexColor::parse(item.text.value_or(""));
    if (!colour) return {};
    return QColor::fromRgbF(float(colour->red), float(colour->green), float(colour->blue), float(colour->opacity));
}

}  // namespace skerrow
