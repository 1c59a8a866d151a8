#pragma once

#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Island/TabLayout.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class PreferencesStore;

/// The "Abas" page: which tabs the open island offers, in which order, and where it opens. Every change writes
/// the stored order and hidden set together, in their normalised form; the layout is read afresh each time from
/// the preferences and the modules, which are read again on every change of the preferences.
class TabsPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    /// [{tab, title, symbol, help, on, switchEnabled, unavailable}], in the layout's order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    /// The raw values of the opening choice, and their titles.
    Q_PROPERTY(QStringList openChoices READ openChoices CONSTANT)
    Q_PROPERTY(QStringList openTitles READ openTitles CONSTANT)

public:
    explicit TabsPaneModel(PreferencesStore& store, QObject* parent = nullptr);

    TabLayout layout() const;
    QVariantList rows() const;
    QStringList openChoices() const;
    QStringList openTitles() const;

    /// The switch of a tab; both stored texts are written even when hiding the last tab is refused.
    Q_INVOKABLE void setVisible(const QString& tab, bool visible);
    /// A drag of the row at `from` to before the row at `to` (the list's offsets; `to` may be the count).
    Q_INVOKABLE void move(int from, int to);

signals:
    void rowsChanged();

private:
    void store(const TabLayout& layout);
    void preferencesChanged();

    PreferencesStore& m_store;
    ModuleSet m_modules;
};

}  // namespace skerrow
