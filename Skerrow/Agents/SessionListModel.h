#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QVariantMap>
#include <QVector>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The rows of the Sessions tab, one map of named values per session. A new list keeps the rows of the sessions
/// that stay (changed values are announced as changes, moves as moves), so the views animate only arrivals,
/// departures and reorderings.
class SessionListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject* page READ page CONSTANT)

public:
    /// The names every row carries, in role order.
    static const QStringList& roleNames_();

    using QAbstractListModel::QAbstractListModel;

    /// The page the rows belong to, for the views' delegates.
    QObject* page() const { return parent(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Each row must hold an "id".
    void setRows(const QVector<QVariantMap>& rows);
    const QVector<QVariantMap>& rows() const { return m_rows; }
    /// The row of that session, empty when none.
    QVariantMap row(const QString& id) const;

private:
    int indexOf(const QString& id, int from = 0) const;

    QVector<QVariantMap> m_rows;
};

}  // namespace skerrow
