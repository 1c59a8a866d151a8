/*
 * Holds a copy of the module and notification preferences and builds the page's lists from it.
 * Control runs in a circle: a switch on the page writes to the store, the store reports the
 * change, and preferencesChanged() reads the values back and signals what differs. The writing
 * methods therefore leave the copied members alone. The search text is the exception, as it lives
 * only here. The list of badge applications is a separate child object with its own key.
 */
#include "Skerrow/Settings/ModulesPaneModel.h"

#include "Skerrow/Platform/PreferencesStore.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Config/ModulesPaneRows.h"
#include "SkerrowKit/Features/Notifications/AppBadge.h"
#include "SkerrowKit/Features/Notifications/NotificationMirror.h"
#include "SkerrowKit/Island/AppModuleRow.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

#include <algorithm>

namespace skerrow {
namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

/// What a missing list of badge applications holds; the list keeps a view of it.
const std::string& defaultBadgeApps()
{
    static const std::string text = AppBadge::defaultAppsText();
    return text;
}

}  // namespace

// The first reading is done by the same method that handles later changes, so both follow one
// path. The badge list takes this model as its parent and is destroyed with it.
ModulesPaneModel::ModulesPaneModel(PreferencesStore& store, DesktopEntries applications,
                                   AppIdentifierList::Chooser chooseApp, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_modules(store.preferences()),
      m_badgeApps(new AppIdentifierList({.store = store,
                                         .key = AppBadge::appsKey,
                                         .missing = defaultBadgeApps(),
                                         .applications = std::move(applications),
                                         .naming = AppIdentifierList::Naming::desktopID,
                                         .choose = std::move(chooseApp)},
                                        this))
{
    preferencesChanged();
    connect(&m_store, &PreferencesStore::changed, this, &ModulesPaneModel::preferencesChanged);
}

// A key that was never stored counts as off.
bool ModulesPaneModel::flagOf(std::string_view key) const { return m_store.preferences().boolean(key).value_or(false); }

// Everything is read again on any change: an edit from outside shows here, and a later write never carries back a
// value the page held from before it.
void ModulesPaneModel::preferencesChanged()
{
    const Preferences& preferences = m_store.preferences();
    // Built afresh from the store and compared with the held set, so a change to an unrelated key
    // causes no signal.
    const ModuleSet modules(preferences);
    const bool codex = flagOf(CodexSessionLog::enabledKey);
    const bool paired = flagOf(PairedSharing::enabledKey);
    // The two session flags count as well as the modules, because groups() passes them on when it
    // picks the visible rows and words their cost lines.
    if (!(modules == m_modules) || codex != m_codexSessions || paired != m_pairedSharing) {
        m_modules = modules;
        m_codexSessions = codex;
        m_pairedSharing = paired;
        emit modulesChanged();
    }
    // Compared and signalled apart from the modules: typing in the notification filter does not
    // make the page rebuild its module rows.
    auto apps = NotificationMirror::allowedApps(preferences.object(NotificationMirror::appsKey));
    const QString filter = text(preferences.string(NotificationMirror::filterKey).value_or(""));
    // The members are replaced before the signal, since whoever hears it reads them back through
    // the getters.
    if (apps != m_mirroredApps || filter != m_mirrorFilter) {
        m_mirroredApps = std::move(apps);
        m_mirrorFilter = filter;
        emit mirrorChanged();
    }
}

QString ModulesPaneModel::tally() const
{
    // Counts over the whole set, so the search text does not alter it.
    return text(L("%d de %d ligados", ModuleTally::enabledCount(m_modules), ModuleTally::total));
}

// Builds the list anew at each call, from the fixed groups, the search text and the held copy.
// Groups keep their order.
QVariantList ModulesPaneModel::groups() const
{
    const std::string query = m_query.toStdString();
    QVariantList groups;
    for (const ModulesPaneGroup& group : ModulesPaneRows::groups()) {
        const auto shown = ModulesPaneRows::visible(group.modules, query, m_codexSessions, m_pairedSharing);
        // A group with no visible row is left out whole, so no header stands above an empty space.
        if (shown.empty()) continue;
        QVariantList rows;
        for (const AppModule module : shown) {
            const AppModuleRow& row = AppModules::row(module);
            // "module" carries the raw name that set() and asksFirst() take back, so it must stay
            // untranslated; the title is the localized text.
            rows.append(QVariantMap{
                {QStringLiteral("module"), qtext(row.raw)},
                {QStringLiteral("title"), text(L(row.title))},
                {QStringLiteral("detail"), text(ModulesPaneRows::secondLine(module, m_modules))},
                {QStringLiteral("cost"), text(ModulesPaneRows::costLine(module, m_codexSessions, m_pairedSharing))},
                {QStringLiteral("symbol"), qtext(row.symbol)},
                {QStringLiteral("on"), m_modules.flag(module)},
            });
        }
        // These two compare the whole group, so they hold only for a group made of that one
        // module. If its row is hidden, the group has already been skipped above.
        const bool messages = group.modules == std::vector{AppModule::messagesCode};
        const bool notifications = group.modules == std::vector{AppModule::notifications};
        // This one looks among the visible rows instead, since the module may share its group. If
        // a search leaves only its neighbours, the group stays but its extra block goes.
        const bool badges = std::find(shown.begin(), shown.end(), AppModule::appBadge) != shown.end();
        // A group gets at most one block: the first match wins, in the order messages,
        // notifications, badge, and the rest carry an empty text.
        groups.append(QVariantMap{
            {QStringLiteral("header"), text(L(group.header))},
            {QStringLiteral("footer"), group.footer.empty() ? QString() : text(L(group.footer))},
            {QStringLiteral("block"), messages        ? QStringLiteral("messages")
                                      : notifications ? QStringLiteral("notifications")
                                      : badges        ? QStringLiteral("appBadge")
                                                      : QString()},
            {QStringLiteral("rows"), rows},
        });
    }
    return groups;
}

// Neither store of other apps' messages and notifications exists on this desktop: the notifications' block says
// so, and the messages' block has no line for it.
QString ModulesPaneModel::notificationAccess() const
{
    // With the module off there is nothing to explain, so the line is empty.
    if (!notificationsOn()) return {};
    return text(L("Banco de notificações não encontrado ou em formato desconhecido"));
}

bool ModulesPaneModel::messagesCodeOn() const { return m_modules.flag(AppModule::messagesCode); }
bool ModulesPaneModel::notificationsOn() const { return m_modules.flag(AppModule::notifications); }
bool ModulesPaneModel::appBadgeOn() const { return m_modules.flag(AppModule::appBadge); }

// The rows come from the fixed choices, and the stored list only decides which are on. A stored
// application outside those choices gets no row.
QVariantList ModulesPaneModel::mirroredApps() const
{
    QVariantList apps;
    for (const auto& [app, name] : NotificationMirror::choices) {
        const bool on = std::find(m_mirroredApps.begin(), m_mirroredApps.end(), app) != m_mirroredApps.end();
        apps.append(QVariantMap{
            {QStringLiteral("app"), qtext(app)}, {QStringLiteral("name"), qtext(name)}, {QStringLiteral("on"), on}});
    }
    return apps;
}

void ModulesPaneModel::setQuery(const QString& query)
{
    // The same text again would make the page rebuild its rows for nothing.
    if (query == m_query) return;
    m_query = query;
    // The search text changes no module, but groups() filters by it and is read again on this
    // signal.
    emit modulesChanged();
}

bool ModulesPaneModel::asksFirst(const QString& module) const
{
    // An unknown name parses to an empty optional, which equals neither module, so the answer is
    // false.
    const auto parsed = AppModules::fromRawValue(module.toStdString());
    return parsed == AppModule::messagesCode || parsed == AppModule::notifications;
}

void ModulesPaneModel::set(const QString& module, bool on)
{
    const auto parsed = AppModules::fromRawValue(module.toStdString());
    // An unknown name is dropped here, before anything is written.
    if (!parsed) return;
    // m_modules is not touched: the switch follows once the store reports the change, so the page
    // shows what was really stored.
    ModuleSet::write(on, *parsed, m_store.preferences());
}

// Turning all on starts from the held set, so its result may depend on what is on now; turning all
// off needs no starting point.
void ModulesPaneModel::allOn() { ModuleSet::write(ModuleTally::allOn(m_modules), m_store.preferences()); }
void ModulesPaneModel::allOff() { ModuleSet::write(ModuleTally::allOff(), m_store.preferences()); }

void ModulesPaneModel::setMirrored(const QString& app, bool on)
{
    // The stored list as it is now, not as the page last saw it.
    const Preferences& preferences = m_store.preferences();
    const auto apps = NotificationMirror::switched(
        NotificationMirror::allowedApps(preferences.object(NotificationMirror::appsKey)), app.toStdString(), on);
    // The key holds the whole list, so each switch replaces it entirely. Starting from an outdated
    // copy would undo a change made elsewhere in the meantime.
    m_store.preferences().set(NotificationMirror::appsKey, nlohmann::json(apps));
}

void ModulesPaneModel::setMirrorFilter(const QString& text)
{
    // The parameter hides the text() helper inside this method, so the conversion is written out.
    // The filter is stored as typed, with no trimming.
    m_store.preferences().set(NotificationMirror::filterKey, text.toStdString());
}

}  // namespace skerrow
