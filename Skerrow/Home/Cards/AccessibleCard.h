#pragma once

#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// A card as a screen reader sees it: a container of the card's own controls, or, where the card is too small for
/// them to be told apart, one element with the button trait that reads them all; either way with a name, a hint
/// and named actions (QML alone cannot name an action). The card's content goes inside it.
class AccessibleCard : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY accessibleChanged)
    Q_PROPERTY(QString hint READ hint WRITE setHint NOTIFY accessibleChanged)
    /// The named actions, in the order a screen reader lists them; `triggered` gives the index of the one run.
    Q_PROPERTY(QStringList actions READ actions WRITE setActions NOTIFY accessibleChanged)
    /// One element that reads its content, rather than a container of it.
    Q_PROPERTY(bool combined READ combined WRITE setCombined NOTIFY accessibleChanged)

public:
    explicit AccessibleCard(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    QStringList actions() const { return m_actions; }
    void setActions(const QStringList& actions);
    bool combined() const { return m_combined; }
    void setCombined(bool combined);

    /// Runs the named action; false for a name it does not have.
    bool run(const QString& action);

signals:
    void accessibleChanged();
    void triggered(int index);

private:
    void changed();

    QString m_name;
    QString m_hint;
    QStringList m_actions;
    bool m_combined = false;
};

}  // namespace skerrow
