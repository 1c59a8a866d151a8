#pragma once

#include "Skerrow/Agents/SessionListModel.h"
#include "Skerrow/Platform/TerminalApps.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/AgentsTabState.h"
#include "SkerrowKit/Agents/HookTarget.h"
#include "SkerrowKit/Agents/PendingPermission.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skerrow {

class GitHubStatusService;
class MessageFieldModel;
class Preferences;
class Scheduling;
class ClaudeHookService;
class SessionsService;
class VoiceService;

/// What the open island's Sessions tab shows, worked out from the sessions service, the badges and the
/// summaries: which of its pages, the session rows or cards, the connect card's texts, and the three choices the
/// page shares with its message field (the pinned session, whether the user picked it, and the focus token).
/// Those choices start afresh each time the page is shown.
class SessionsPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the application")
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    Q_PROPERTY(QString warning READ warning WRITE setWarning NOTIFY warningChanged)
    Q_PROPERTY(QString season READ season WRITE setSeason NOTIFY seasonChanged)
    Q_PROPERTY(QAbstractItemModel* sessions READ sessions CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool usesCards READ usesCards NOTIFY countChanged)
    Q_PROPERTY(bool anySubagentRunning READ anySubagentRunning NOTIFY rowsChanged)
    Q_PROPERTY(QString pinnedID READ pinnedIDText NOTIFY pinnedIDChanged)
    Q_PROPERTY(bool chosenByUser READ chosenByUser NOTIFY chosenByUserChanged)
    Q_PROPERTY(int focusToken READ focusToken NOTIFY focusTokenChanged)
    Q_PROPERTY(bool canInstall READ canInstall NOTIFY connectChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY connectChanged)
    Q_PROPERTY(QVariantMap connect READ connectTexts NOTIFY connectChanged)
    Q_PROPERTY(QString installedCopy READ installedCopy NOTIFY connectChanged)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(skerrow::MessageFieldModel* field READ field CONSTANT)

public:
    /// Asks the user for a folder, starting in the given one; the answer (nothing when cancelled) comes later.
    using FolderChooser = std::function<void(const std::optional<std::string>& start,
                                             std::function<void(std::optional<std::string> chosen)> done)>;

    /// What the page and its message field are built on.
    struct Context {
        SessionsService& sessions;
        ClaudeHookService& claudeHooks;
        GitHubStatusService& github;
        /// Keeps the new agent's choice.
        Preferences& preferences;
        /// Times the short-lived notes of the message field.
        Scheduling& scheduler;
        std::function<Date()> clock;
        /// The session's one-line summary, when there is one.
        std::function<std::optional<std::string>(const AgentSession&)> summary;
        /// The running program, so that the search for another installed copy skips it.
        std::string runningProgram;
        std::string home;
        TerminalApps terminals;
        FolderChooser chooseFolder;
        /// Takes the dictate hotkey's request: whether one was made recently enough to start dictating.
        std::function<bool()> takeDictationRequest = [] { return false; };
        /// The message field's dictation, made by the composition root over its speech recognition.
        std::function<std::unique_ptr<VoiceService>()> voice;
    };

    explicit SessionsPageModel(Context context, QObject* parent = nullptr);
    ~SessionsPageModel() override;

    QString page() const { return m_page; }
    AgentsTabState state() const { return m_state; }
    /// The program Claude Code's hooks of ours run while the card offers to update them, when it is not this one's.
    std::optional<OtherHelper> hooksElsewhere() const;
    QString warning() const { return m_warning; }
    void setWarning(const QString& warning);
    QString season() const { return m_season; }
    void setSeason(const QString& season);
    SessionListModel* sessions() { return &m_rows; }
    /// The number of sessions, whether or not their rows are made.
    int count() const { return m_count; }
    bool usesCards() const;
    bool anySubagentRunning() const;

    const std::optional<std::string>& pinnedID() const { return m_pinnedID; }
    QString pinnedIDText() const { return QString::fromStdString(m_pinnedID.value_or("")); }
    void setPinnedID(std::optional<std::string> id);
    bool chosenByUser() const { return m_chosenByUser; }
    void setChosenByUser(bool chosen);
    int focusToken() const { return m_focusToken; }

    bool canInstall() const;
    QString lastError() const;
    QVariantMap connectTexts() const;
    QString installedCopy() const;
    /// The fixed texts of the page, its cards and rows.
    QVariantMap texts() const;

    MessageFieldModel* field() const { return m_field; }
    const Context& context() const { return m_context; }
    const std::vector<AgentSession>& sessionList() const;

    /// The page was created anew: the shared choices start again. The rows are made and kept up to date only
    /// while some view of the page exists: each calls `pageShown` when it is made and `pageHidden` when it goes.
    Q_INVOKABLE void pageShown();
    Q_INVOKABLE void pageHidden();
    /// The tab's clock ticked: ages and running times again.
    Q_INVOKABLE void tick();
    Q_INVOKABLE double cardWidth(double width, int count) const;
    Q_INVOKABLE double wheelHeight(double height, bool selected) const;
    /// A click on a card of this machine: the message field writes to it and takes the focus.
    Q_INVOKABLE void select(const QString& id);
    Q_INVOKABLE void jump(const QString& id);
    Q_INVOKABLE void showApproval();
    /// The card's button: connects, brings older hooks up to date, or points hooks for another program at this one.
    Q_INVOKABLE void installHooks();
    Q_INVOKABLE void openInstalledCopy();
    /// The dictate hotkey was pressed: a shown message field takes the request.
    void dictationRequested();

signals:
    void pageChanged();
    void warningChanged();
    void seasonChanged();
    void countChanged();
    void rowsChanged();
    void pinnedIDChanged();
    void chosenByUserChanged();
    void focusTokenChanged();
    void connectChanged();
    /// The island should show Home, whose approval card holds the waiting request.
    void showApprovalRequested();
    /// Handed on by the message field.
    void keyboardRequested(bool wanted);
    void closeRequested();

private:
    void refresh();
    QVariantMap rowFor(const AgentSession& session, const PendingPermission* firstRequest,
                       const std::optional<AgentSession>& target, Date now) const;
    std::optional<AgentSession> session(const QString& id) const;

    const Context m_context;
    SessionsService& m_sessions;
    GitHubStatusService& m_github;

    AgentsTabState m_state = AgentsTabState::connect;
    QString m_page;
    QString m_warning;
    QString m_season;
    SessionListModel m_rows;
    int m_count = 0;
    /// The views of the page that exist now.
    int m_views = 0;
    std::optional<std::string> m_pinnedID;
    bool m_chosenByUser = false;
    int m_focusToken = 0;
    MessageFieldModel* m_field = nullptr;
};

}  // namespace skerrow
