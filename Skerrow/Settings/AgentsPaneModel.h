#pragma once

#include "Skerrow/Agents/AgentHookService.h"
#include "Skerrow/Agents/AgentHookServices.h"
#include "Skerrow/Settings/PhonePushSectionModel.h"
#include "SkerrowKit/Config/AgentConnectionRows.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace skerrow {

class ClaudeHookService;
class CodexHookService;
class CopilotHookService;
class CursorHookService;
class GeminiHookService;
class OpenCodePluginService;
class PhonePushService;
class Preferences;
class SessionsService;

/// The "Agentes" page: the connections of the six coding agents, which only ever write after their preview was
/// shown (Claude Code's update of its own older entries aside), and the status line of Claude Code. Making the
/// page reads every agent's file and writes none.
class FolderWatch;

class AgentsPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    /// [{agent, name, help, controls, installEnabled}] in the order of the page.
    Q_PROPERTY(QVariantList connections READ connections NOTIFY connectionsChanged)
    /// The sessions service's last error, shown at the foot of the page; empty for none.
    Q_PROPERTY(QString lastError READ lastError NOTIFY connectionsChanged)
    /// "none", "ours" or "someoneElses".
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY connectionsChanged)
    Q_PROPERTY(bool canInstallStatusLine READ canInstallStatusLine NOTIFY connectionsChanged)
    Q_PROPERTY(skerrow::PhonePushSectionModel* phonePush READ phonePush CONSTANT)
    /// The paired Macs' service of the sessions service.
    Q_PROPERTY(QObject* paired READ paired CONSTANT)
    /// The choices of the minimum turn before a finished turn raises an alert, in seconds, and their titles.
    Q_PROPERTY(QVariantList minimumTurnChoices READ minimumTurnChoices CONSTANT)
    Q_PROPERTY(QStringList minimumTurnTitles READ minimumTurnTitles CONSTANT)
    /// The choices of the plan usage refresh, in seconds, and their titles.
    Q_PROPERTY(QVariantList refreshChoices READ refreshChoices CONSTANT)
    Q_PROPERTY(QStringList refreshTitles READ refreshTitles CONSTANT)
    Q_PROPERTY(QString planUsageHelp READ planUsageHelp CONSTANT)
    Q_PROPERTY(QString codexRemoteHelp READ codexRemoteHelp CONSTANT)
    Q_PROPERTY(QString codexRemoteConfirmation READ codexRemoteConfirmation CONSTANT)
    /// The remote bridge's hook script and the hooks settings to copy to the server.
    Q_PROPERTY(QString bridgeScript READ bridgeScript CONSTANT)
    Q_PROPERTY(QString bridgeHooks READ bridgeHooks CONSTANT)

public:
    struct Context {
        Preferences& defaults;
        SessionsService& sessions;
        ClaudeHookService& claudeHooks;
        PhonePushService& phonePush;
        /// The services of the five agents other than Claude Code.
        AgentHookServices agents;
        /// How those services find their files and the helper.
        AgentHookContext hooks;
    };

    explicit AgentsPaneModel(Context context, QObject* parent = nullptr);
    ~AgentsPaneModel() override;

    QVariantList connections() const;
    QString lastError() const;
    QString statusLine() const;
    bool canInstallStatusLine() const;
    PhonePushSectionModel* phonePush() const { return m_phonePush; }
    QObject* paired() const;
    QVariantList minimumTurnChoices() const;
    QStringList minimumTurnTitles() const;
    QVariantList refreshChoices() const;
    QStringList refreshTitles() const;
    QString planUsageHelp() const;
    QString codexRemoteHelp() const;
    QString codexRemoteConfirmation() const;
    QString bridgeScript() const;
    QString bridgeHooks() const;

    AgentConnectionRow row(ConnectableAgent agent) const;

    /// The preview sheet of an agent, {title, note, button, text}: its headline, its note, its button and exactly
    /// what connecting (or pointing the hooks at this program) writes now: our entries, or the whole file where
    /// the write lays out anew a file laid out otherwise.
    Q_INVOKABLE QVariant previewSheet(const QString& agent) const;
    /// The preview sheet's "Conectar" or "Apontar para este": writes the agent's entries for this program.
    Q_INVOKABLE void connectAgent(const QString& agent);
    /// Claude Code's "Atualizar": rewrites our older entries, with no preview.
    Q_INVOKABLE void update();
    /// "Desconectar". True when Claude Code has a backup to offer instead, and nothing was done yet.
    Q_INVOKABLE bool disconnectAgent(const QString& agent);
    /// The two choices of Claude Code's disconnect dialog; a backup gone meanwhile takes out our hooks.
    Q_INVOKABLE void removeClaudeHooks();
    Q_INVOKABLE void restoreClaudeBackup();
    Q_INVOKABLE void installStatusLine();
    Q_INVOKABLE void uninstallStatusLine();
    /// The Claude account's plan usage switch.
    Q_INVOKABLE void setPlanUsage(bool on);
    /// The command that opens the bridge's tunnel to that server; empty unless both values are safe to use.
    Q_INVOKABLE QString tunnelCommand(const QString& host, const QString& home) const;
    /// Replaces the clipboard's contents with the text.
    Q_INVOKABLE void copyText(const QString& text) const;

signals:
    void connectionsChanged();

private:
    AgentHookService* service(ConnectableAgent agent) const;
    ConnectionState state(ConnectableAgent agent) const;
    /// The program the agent's hooks of ours run, when it is not this one's.
    std::optional<OtherHelper> elsewhere(ConnectableAgent agent) const;
    /// The agent's hooks run another program, and connecting would point them at this one.
    bool repointing(ConnectableAgent agent) const;
    /// The whole file as connecting would write it, when that changes more of it than our entries.
    std::optional<std::string> rewrittenFile(ConnectableAgent agent) const;
    /// What connecting adds, as it would stand in a file of its own.
    QString entriesPreview(ConnectableAgent agent) const;
    /// Watches the folders that would hold the missing agents' folders, so a row can connect once its agent has
    /// made its folder.
    void watchSetupFolders();
    void setupFoldersChanged();
    /// Which agents' folders are there, in `allAgents` order (Claude Code's place stays false).
    std::vector<bool> presentSetupFolders() const;

    Context m_context;
    CodexHookService* m_codex;
    GeminiHookService* m_gemini;
    CopilotHookService* m_copilot;
    CursorHookService* m_cursor;
    OpenCodePluginService* m_openCode;
    PhonePushSectionModel* m_phonePush;
    std::vector<bool> m_presentFolders;
    std::vector<std::unique_ptr<FolderWatch>> m_folderWatches;
};

}  // namespace skerrow
