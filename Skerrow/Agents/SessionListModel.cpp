/*
 * Serves a flat list of named-value maps to Qt views, and turns each complete new list into single
 * removals, insertions, moves and changes. A name's place in one static list sets its role number,
 * and both the role table and the lookup of a value go through that list, so its order and the
 * roles cannot drift apart.
 */
#include "Skerrow/Agents/SessionListModel.h"

#include <QSet>

namespace skerrow {

const QStringList& SessionListModel::roleNames_()
{
    static const QStringList names = {
        "id",
        "project",
        "state",
        "roleLabel",
        "cardSubtitle",
        "rowSubtitle",
        "age",
        "stateColor",
        "wheelDeep",
        "wheelBright",
        "wheelProject",
        "wheelDetail",
        "tileSymbol",
        "tileColor",
        "isLocal",
        "selected",
        "hasRequest",
        "gitLine",
        "unguarded",
        "agentLabel",
        "remoteHost",
        "remoteLabel",
        "originLabel",
        "originDetail",
        "cardAccessible",
        "rowAccessible",
        "badgeText",
        "badgeSymbol",
        "badgeColor",
        "badgeDetail",
        "subagentHeader",
        "subagents",
        "subagentMore",
        "subagentMoreLabel",
        "subagentRunning",
        "activityFile",
        "activityCounts",
        "activityAdded",
        "activityRemoved",
        "activityTools",
    };
    return names;
}

int SessionListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant SessionListModel::data(const QModelIndex& index, int role) const
{
    // Role numbers start at Qt::UserRole: offset 0 is "id" and 1 is "project". Built-in roles such
    // as Qt::DisplayRole lie below it, give a negative field and so an empty value.
    const int field = role - Qt::UserRole;
    if (!index.isValid() || index.row() >= m_rows.size() || field < 0 || field >= roleNames_().size()) return {};
    return m_rows[index.row()].value(roleNames_()[field]);
}

QHash<int, QByteArray> SessionListModel::roleNames() const
{
    QHash<int, QByteArray> roles;
    for (int i = 0; i < roleNames_().size(); ++i) roles.insert(Qt::UserRole + i, roleNames_()[i].toUtf8());
    return roles;
}

QVariantMap SessionListModel::row(const QString& id) const
{
    const int at = indexOf(id);
    return at < 0 ? QVariantMap() : m_rows[at];
}

int SessionListModel::indexOf(const QString& id, int from) const
{
    for (int i = from; i < m_rows.size(); ++i) {
        if (m_rows[i].value("id").toString() == id) return i;
    }
    return -1;
}

void SessionListModel::setRows(const QVector<QVariantMap>& rows)
{
    QSet<QString> wanted;
    for (const auto& row : rows) wanted.insert(row.value("id").toString());
    // Runs from the end, so that a removal does not shift the rows still to be visited.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (wanted.contains(m_rows[i].value("id").toString())) continue;
        beginRemoveRows({}, i, i);
        m_rows.remove(i);
        endRemoveRows();
    }
    for (int i = 0; i < rows.size(); ++i) {
        const QString id = rows[i].value("id").toString();
        // Rows before i already match the new list, so the search starts at i. From A B C to C A
        // D: B is removed, C moves from 1 to 0, A stays and D is inserted at 2. Rows are paired by
        // id, which counts on each id appearing once.
        const int at = indexOf(id, i);
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rows.insert(i, rows[i]);
            endInsertRows();
            continue;
        }
        if (at != i) {
            // Here at is greater than i, so the row moves up and Qt's destination, the row it
            // lands before, equals its final index.
            beginMoveRows({}, at, at, {}, i);
            m_rows.move(at, i);
            endMoveRows();
        }
        if (m_rows[i] != rows[i]) {
            m_rows[i] = rows[i];
            emit dataChanged(index(i), index(i));
        }
    }
}

}  // namespace skerrow
