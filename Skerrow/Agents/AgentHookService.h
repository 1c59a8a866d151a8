#pragma once

#include "SkerrowKit/Support/Date.h"
#include "SkerrowKit/Support/UserFolders.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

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
/// at the file system afresh, on the main thread, and ends by refreshing the published state. A look that no
/// action of the user's asked for reads on a thread of the service's own, so that a huge or slow settings file
/// never holds the main thread.
class AgentHookService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    ~AgentHookService() override;

    /// Empty when the last install or uninstall went well (or there was none).
    QString lastError() const { return m_lastError; }
    /// The helper is an executable file and the agent's folder is there.
    Q_INVOKABLE bool canInstall() const;
    /// The folder whose existence says the agent is set up here, and whether it is there now.
    std::string setupFolder() const { return agentFolder(); }
    bool hasSetupFolder() const;
    /// The helper that our hooks in the agent's file run, as the last look found them; nothing when none is ours.
    const std::optional<std::string>& namedHelper() const { return m_namedHelper; }

    Q_INVOKABLE virtual void refresh() = 0;
    /// As `refresh`, the files read on the service's thread; what an action or a refresh publishes meanwhile
    /// stands over what this read found.
    Q_INVOKABLE virtual void refreshInBackground() = 0;
    Q_INVOKABLE virtual void install() = 0;
    Q_INVOKABLE virtual void uninstall() = 0;

signals:
    void lastErrorChanged(const QString& lastError);
    void namedHelperChanged();

protected:
    AgentHookService(AgentHookContext context, QObject* parent);

    /// The folder whose existence says the agent is set up on this machine.
    virtual std::string agentFolder() const = 0;
    /// The text localised, or none to clear it.
    void setLastError(std::optional<std::string_view> text);
    /// Writes the edit of a JSON settings file behind a backup of what it held and sets the last error. To
    /// connect (`unreadableText` given) a missing file is edited as absent bytes and an unreadable one is
    /// refused; to disconnect both are left alone, silently. `failureText` when the edit throws or the write fails.
    void editSettings(const AgentSettingsFile& file,
                      const std::function<std::string(const std::optional<std::string>&)>& edit,
                      std::optional<std::string_view> unreadableText, std::string_view failureText);
    /// The whole file as `edit` would write it, when that changes more of it than our entries; nothing for a
    /// missing or unreadable file, one that only gains our lines, or an edit that fails.
    static std::optional<std::string>
    rewrittenFile(const AgentSettingsFile& file,
                  const std::function<std::string(const std::optional<std::string>&)>& edit);
    /// A look at the agent's file: the state it shows, and the helper our hooks there run.
    template <typename State>
    struct Look {
        State state;
        std::optional<std::string> namedHelper;
    };
    /// Publishes a look taken on this thread, each member with its signal only when it changed.
    template <typename Owner, typename State>
    void publishLook(Owner* owner, State& member, Look<State> look, void (Owner::*changed)(State))
    {
        notePublished();
        takeLook(owner, member, std::move(look), changed);
    }
    /// The same without marking it published here: for a look taken on the service's thread.
    template <typename Owner, typename State>
    void takeLook(Owner* owner, State& member, Look<State> look, void (Owner::*changed)(State))
    {
        takeNamedHelper(std::move(look.namedHelper));
        updateState(owner, member, look.state, changed);
    }
    void takeNamedHelper(std::optional<std::string> named);
    /// The same without marking a state published here: for one read on the service's thread.
    template <typename Owner, typename State>
    static void updateState(Owner* owner, State& member, State value, void (Owner::*changed)(State))
    {
        if (member == value) return;
        member = value;
        emit(owner->*changed)(value);
    }
    /// A state read on this thread was published: a read still under way elsewhere is out of date.
    void notePublished() { ++m_published; }
    /// Runs `read` on the service's thread (it may use only what it holds: the service may be gone by then) and
    /// hands what it returns to `publish` here, unless a state was published since it began.
    template <typename Read, typename Publish>
    void publishInBackground(Read read, Publish publish)
    {
        const unsigned since = m_published;
        m_reads.start([this, since, read = std::move(read), publish = std::move(publish)] {
            auto value = read();
            QMetaObject::invokeMethod(
                this,
                [this, since, publish, value = std::move(value)] {
                    if (since == m_published) publish(value);
                },
                Qt::QueuedConnection);
        });
    }

    const AgentHookContext m_context;

private:
    QString m_lastError;
    std::optional<std::string> m_namedHelper;
    /// How many states were published on the main thread: a read begun before the last one is out of date.
    unsigned m_published = 0;
    /// One thread, so reads end in the order they began.
    QThreadPool m_reads;
};

}  // namespace skerrow
