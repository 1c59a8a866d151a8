#pragma once

#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

class AgentSettingsFile;

/// What the services that connect the agents other than Claude Code are handed.
struct AgentHookContext {
    UserFolders folders;
    /// Where the hook helper is: what the hooks we write run.
    std::string helperPath;
    /// The time a backup is named after.
    std::function<Date()> clock;
    /// Whether an existing file may be replaced: one the user made read-only is left as it is. (A check of its
    /// own, because root may write anything.)
    std::function<bool(const std::string& path)> mayReplace;

    /// The helper beside this program, the system clock and the file's own write permission.
    static AgentHookContext forApplication(UserFolders folders);
};

/// The half that the five agent hook services share: the last error the user reads, whether connecting can
/// work here, and the three actions of the settings window. They have no life of their own: every action looks
/// at the file system afresh, on the main thread, and ends by refreshing the published state.
class AgentHookService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    /// Empty when the last install or uninstall went well (or there was none).
    QString lastError() const { return m_lastError; }
    /// The helper is an executable file and the agent's folder is there.
    Q_INVOKABLE bool canInstall() const;

    Q_INVOKABLE virtual void refresh() = 0;
    Q_INVOKABLE virtual void install() = 0;
    Q_INVOKABLE virtual void uninstall() = 0;

signals:
    void lastErrorChanged(const QString& lastError);

protected:
    AgentHookService(AgentHookContext context, QObject* parent);

    /// The folder whose existence says the agent is set up on this machine.
    virtual std::string agentFolder() const = 0;
    /// The text localised, or none to clear it.
    void setLastError(std::optional<std::string_view> text);
    /// Writes the edit of a JSON settings file behind a backup of what it held and sets the last error. To
    /// connect (`unreadableText` given) a missing file is edited as absent bytes and an unreadable one is
    /// refused; to disconnect both are left alone, silently. `failureText` when the edit throws or the write fails.
    void editSettings(const AgentSettingsFile& file, const std::function<std::string(const std::optional<std::string>&)>& edit,
                      std::optional<std::string_view> unreadableText, std::string_view failureText);
    /// Publishes a new value of a state member with its signal, only when it changed.
    template <typename Owner, typename State>
    static void publishState(Owner* owner, State& member, State value, void (Owner::*changed)(State))
    {
        if (member == value) return;
        member = value;
        emit(owner->*changed)(value);
    }

    const AgentHookContext m_context;

private:
    QString m_lastError;
};

}  // namespace skerrow
