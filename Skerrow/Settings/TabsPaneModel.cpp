/*
 * Turns the stored tab order and hidden set into rows for a settings page and writes the user's
 * edits back. Each read builds a fresh TabLayout from the two stored texts and the cached module
 * set; an edit changes such a copy and hands it to store, which writes both texts and announces
 * the rows. A change of the preferences from elsewhere arrives through the store's signal, which
 * renews the cached modules first.
 */
#include "Skerrow/Settings/TabsPaneModel.h"

#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Config/TabsPaneRows.h"
#include "SkerrowKit/Island/OpenTabPreference.h"

#include <QVariantMap>

namespace skerrow {

TabsPaneModel::TabsPaneModel(PreferencesStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_modules(store.preferences())
{
    connect(&m_store, &PreferencesStore::changed, this, &TabsPaneModel::preferencesChanged);
}

TabLayout TabsPaneModel::layout() const
{
    const Preferences& preferences = m_store.preferences();
    const auto order = preferences.string(TabLayout::orderKey);
    const auto hidden = preferences.string(TabLayout::hiddenKey);
    // A text that was never stored counts as empty. The unavailable tabs come from the cached
    // m_modules, so that cache must be current before the rows are read.
    return TabLayout(order.value_or(""), hidden.value_or(""), m_modules.unavailableTabs());
}

QVariantList TabsPaneModel::rows() const
{
    QVariantList rows;
    for (const TabsPaneRow& row : TabsPaneRows::rows(layout())) {
        rows.append(QVariantMap{
            {QStringLiteral("tab"), qtext(IslandTabs::rawValue(row.tab))},
            {QStringLiteral("title"), QString::fromStdString(row.title)},
            {QStringLiteral("symbol"), qtext(row.symbol)},
            {QStringLiteral("help"), QString::fromStdString(row.help)},
            {QStringLiteral("on"), row.on},
            {QStringLiteral("switchEnabled"), row.switchEnabled},
            {QStringLiteral("unavailable"), row.unavailable},
        });
    }
    return rows;
}

QStringList TabsPaneModel::openChoices() const
{
    QStringList choices;
    for (OpenTabPreference choice : OpenTabPreferences::allCases)
        choices << qtext(OpenTabPreferences::rawValue(choice));
    return choices;
}

QStringList TabsPaneModel::openTitles() const
{
    QStringList titles;
    for (OpenTabPreference choice : OpenTabPreferences::allCases) {
        titles << QString::fromStdString(OpenTabPreferences::title(choice));
    }
    return titles;
}

void TabsPaneModel::setVisible(const QString& tab, bool visible)
{
    const auto known = IslandTabs::fromRawValue(tab.toStdString());
    // A text that names no tab leaves the preferences unwritten and sends no signal.
    if (!known) return;
    TabLayout next = layout();
    next.setVisible(*known, visible);
    store(next);
}

void TabsPaneModel::move(int from, int to)
{
    TabLayout next = layout();
    const int count = static_cast<int>(next.order.size());
    // With four rows `from` may be 0 to 3 and `to` 0 to 4, where 4 means after the last row. The
    // check also keeps a negative int from becoming a huge size_t in the casts below.
    if (from < 0 || from >= count || to < 0 || to > count) return;
    next.move({static_cast<std::size_t>(from)}, static_cast<std::size_t>(to));
    store(next);
}

void TabsPaneModel::store(const TabLayout& layout)
{
    m_store.preferences().apply({
        {std::string(TabLayout::orderKey), layout.storedOrder()},
        {std::string(TabLayout::hiddenKey), layout.storedHidden()},
    });
    // A write that changed nothing is announced to no one, and the rows must still drop a refused switch.
    emit rowsChanged();
}

void TabsPaneModel::preferencesChanged()
{
    ModuleSet modules(m_store.preferences());
    // The modules are replaced before the signal, because a view that answers it by reading the
    // rows goes through layout, which uses them.
    if (!(modules == m_modules)) m_modules = std::move(modules);
    emit rowsChanged();
}

}  // namespace skerrow
