#pragma once

#include "Skerrow/Settings/AppIdentifierList.h"
#include "SkerrowKit/Island/ModuleSet.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class PreferencesStore;

/// The "Módulos" page: every module's switch in its group with its cost at rest, the tally and the two bulk
/// switches, the apps the notification mirror follows and those whose launcher badges the island shows. It only writes preferences; the island starts and
/// stops the services from them. The switches follow every change of the preferences, from whoever made it.
class ModulesPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    /// "13 de 19 ligados".
    Q_PROPERTY(QString tally READ tally NOTIFY modulesChanged)
    /// The groups the search leaves: [{header, footer, block, rows: [{module, title, detail, cost, symbol, on}]}];
    /// `block` names the block under the group's rows ("messages", "notifications", "appBadge" or "").
    Q_PROPERTY(QVariantList groups READ groups NOTIFY modulesChanged)
    /// The first line of the block of the notifications' store, empty when it shows none.
    Q_PROPERTY(QString notificationAccess READ notificationAccess NOTIFY modulesChanged)
    Q_PROPERTY(bool messagesCodeOn READ messagesCodeOn NOTIFY modulesChanged)
    Q_PROPERTY(bool notificationsOn READ notificationsOn NOTIFY modulesChanged)
    /// [{app, name, on}] in the page's order.
    Q_PROPERTY(QVariantList mirroredApps READ mirroredApps NOTIFY mirrorChanged)
    Q_PROPERTY(QString mirrorFilter READ mirrorFilter NOTIFY mirrorChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY modulesChanged)
    Q_PROPERTY(bool appBadgeOn READ appBadgeOn NOTIFY modulesChanged)
    /// The applications whose launcher badges the island shows, by desktop-entry id.
    Q_PROPERTY(skerrow::AppIdentifierList* badgeApps READ badgeApps CONSTANT)

public:
    /// `chooseApp` asks for the desktop entry of an application to watch for badges, among `applications`.
    explicit ModulesPaneModel(PreferencesStore& store, DesktopEntries applications = DesktopEntries(),
                              AppIdentifierList::Chooser chooseApp = {}, QObject* parent = nullptr);

    QString tally() const;
    QVariantList groups() const;
    QString notificationAccess() const;
    bool messagesCodeOn() const;
    bool notificationsOn() const;
    bool appBadgeOn() const;
    AppIdentifierList* badgeApps() const { return m_badgeApps; }
    QVariantList mirroredApps() const;
    QString mirrorFilter() const { return m_mirrorFilter; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);

    /// Whether switching the module on waits for the user's yes: the two that read other apps' data.
    Q_INVOKABLE bool asksFirst(const QString& module) const;
    /// Stores the module's switch.
    Q_INVOKABLE void set(const QString& module, bool on);
    /// Every module that asks nothing switched on, the others stored as they are.
    Q_INVOKABLE void allOn();
    Q_INVOKABLE void allOff();
    Q_INVOKABLE void setMirrored(const QString& app, bool on);
    /// Stored as typed, the empty text too.
    Q_INVOKABLE void setMirrorFilter(const QString& text);

signals:
    void modulesChanged();
    void mirrorChanged();

private:
    void preferencesChanged();
    bool flagOf(std::string_view key) const;

    PreferencesStore& m_store;
    ModuleSet m_modules;
    bool m_codexSessions = false;
    bool m_pairedSharing = false;
    std::vector<std::string> m_mirroredApps;
    QString m_mirrorFilter;
    QString m_query;
    AppIdentifierList* m_badgeApps;
};

}  // namespace skerrow
