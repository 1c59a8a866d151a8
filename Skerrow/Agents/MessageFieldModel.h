#pragma once

#include "Skerrow/Agents/VoiceService.h"
#include "SkerrowKit/Agents/AgentSession.h"
#include "SkerrowKit/Agents/NewAgentCommand.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

class SessionsPageModel;

/// The one-line composer under the session list. A message is never typed into the other program: its text is
/// copied (marked transient) and the session's terminal is brought forward, where the user pastes it. In
/// new-agent mode the text is the task of a new agent, and the shell line that starts it is copied and a terminal
/// opened in its folder. The target session is fixed at the first keystroke, so a reshuffled list does not
/// redirect a half-written message.
class MessageFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("belongs to the sessions page")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(QString destination READ destination NOTIFY changed)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)
    Q_PROPERTY(bool truncated READ truncated NOTIFY changed)
    Q_PROPERTY(bool copied READ copied NOTIFY changed)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    Q_PROPERTY(QString sendHelp READ sendHelp NOTIFY changed)
    Q_PROPERTY(bool newMode READ newMode NOTIFY changed)
    Q_PROPERTY(QStringList agentTitles READ agentTitles CONSTANT)
    Q_PROPERTY(bool showsPicker READ showsPicker CONSTANT)
    Q_PROPERTY(int agentIndex READ agentIndex WRITE setAgentIndex NOTIFY changed)
    Q_PROPERTY(QString folderLabel READ folderLabel NOTIFY changed)
    Q_PROPERTY(QString folderHelp READ folderHelp NOTIFY changed)
    Q_PROPERTY(QString commandLine READ commandLine NOTIFY changed)
    Q_PROPERTY(bool canOpenTerminal READ canOpenTerminal NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    Q_PROPERTY(QString voiceProblem READ voiceProblem NOTIFY changed)
    /// Where what is said is recognised, for the microphone's help.
    Q_PROPERTY(QString speakHelp READ speakHelp NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    /// Seconds the copy notes stay.
    static constexpr double noteLifetime = 3.0;

    explicit MessageFieldModel(SessionsPageModel& page);

    QString text() const { return QString::fromStdString(m_text); }
    /// Typing: fixes the target at the first keystroke, lets it go when the field is emptied (unless the user
    /// picked the session).
    void setText(const QString& text);
    QString placeholder() const;
    QString destination() const;
    bool ended() const;
    bool truncated() const;
    bool copied() const { return m_copied; }
    bool sendEnabled() const;
    QString sendHelp() const;
    bool newMode() const { return m_newMode; }
    QStringList agentTitles() const;
    bool showsPicker() const;
    int agentIndex() const;
    void setAgentIndex(int index);
    NewAgentCommand::Agent agent() const { return m_agent; }
    QString folderLabel() const;
    QString folderHelp() const;
    std::optional<std::string> folder() const;
    std::optional<std::string> command() const;
    QString commandLine() const;
    bool canOpenTerminal() const;
    QString notice() const { return QString::fromStdString(m_notice.value_or("")); }
    bool listening() const { return m_voice->listening(); }
    QString voiceProblem() const { return QString::fromStdString(m_voiceProblem.value_or("")); }
    QString speakHelp() const;
    QVariantMap texts() const;

    std::optional<AgentSession> target() const;

    /// The field was shown anew: its own state starts again.
    Q_INVOKABLE void fieldShown();
    /// The field was hidden.
    Q_INVOKABLE void fieldHidden();
    /// Return: in new-agent mode starts the agent, otherwise sends to the target.
    Q_INVOKABLE void submit();
    /// Copies the message and brings the target's terminal forward; in both modes.
    Q_INVOKABLE void send();
    Q_INVOKABLE void copyAndOpenTerminal();
    Q_INVOKABLE void toggleNewMode();
    Q_INVOKABLE void chooseFolder();
    Q_INVOKABLE void toggleVoice();
    Q_INVOKABLE void escape();
    /// The field asks for the keyboard before it takes the focus.
    Q_INVOKABLE void requestKeyboard();

    /// Called by the page after each change of its sessions.
    void sessionsChanged();
    /// While the field shows, a fresh request of the dictate hotkey starts dictation; an old one is dropped.
    void consumeDictationRequest();

signals:
    void changed();

private:
    void setNotice(std::optional<std::string> notice);
    /// The jump of a send has ended: a refused one keeps the text and the pin.
    void jumpEnded(const std::string& sent);

    SessionsPageModel& m_page;
    std::string m_text;
    bool m_copied = false;
    bool m_newMode = false;
    NewAgentCommand::Agent m_agent;
    std::optional<std::string> m_chosenFolder;
    std::optional<std::string> m_frozenFolder;
    std::optional<std::string> m_frozenTerminal;
    std::optional<std::string> m_notice;
    std::optional<std::string> m_voiceProblem;
    std::unique_ptr<VoiceService> m_voice;
    DictationInsertion m_insertion;
    /// The listed sessions' ids as last seen, as `idsPrint` makes them.
    std::size_t m_ids = 0;
    /// A send waits for its jump; another Return meanwhile does nothing.
    bool m_jumping = false;
    bool m_shown = false;
    Liveness m_alive;
};

}  // namespace skerrow
