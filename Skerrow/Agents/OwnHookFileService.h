#pragma once

#include "Skerrow/Agents/AgentHookService.h"

#include <optional>
#include <string>
#include <string_view>

namespace skerrow {

/// The half that the services share whose file is wholly ours (Copilot's hook file, OpenCode's plugin) in a folder
/// the agent scans: they create and delete that file, without backups, and never touch a file of its name that
/// is not ours, a link included.
class OwnHookFileService : public AgentHookService {
    Q_OBJECT
    Q_PROPERTY(skerrow::OwnHookFileService::State state READ state NOTIFY stateChanged)

public:
    enum class State { notConnected, connected, outdated, notOurs };
    Q_ENUM(State)

    State state() const { return m_state; }
    /// The folder of our file.
    virtual std::string directory() const = 0;

    void refresh() override;
    void refreshInBackground() override;
    void install() override;
    void uninstall() override;

    /// What tells one agent's file from the other's.
    struct Kind {
        std::string_view fileName;
        std::string (*contents)(std::string_view helperPath);
        bool (*isOurs)(const std::optional<std::string>& bytes);
        bool (*isUpToDate)(const std::optional<std::string>& bytes, std::string_view helperPath);
        std::optional<std::string> (*namedHelper)(const std::optional<std::string>& bytes);
        std::string_view foreignFileText;
        std::string_view writeFailureText;
        std::string_view deleteFailureText;
    };

signals:
    void stateChanged(skerrow::OwnHookFileService::State state);

protected:
    OwnHookFileService(const Kind& kind, AgentHookContext context, QObject* parent);

    /// The parent of `directory()`: the agent's own folder.
    std::string agentFolder() const override;
    /// Notes a folder we made, so that taking our file away takes it away too, once it is empty.
    void noteMadeFolder(const std::string& folder);
    /// Removes a folder we made when nothing is in it; one that holds anything stays ours to remove later.
    void removeMadeFolder(const std::string& folder);

private:
    std::string path() const;
    static Look<State> lookOf(const Kind& kind, const std::string& file, const std::string& helperPath);

    const Kind& m_kind;
    State m_state = State::notConnected;
};

}  // namespace skerrow
