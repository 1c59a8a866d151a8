#pragma once

#include "Skerrow/Agents/AgentHookService.h"

namespace skerrow {

/// Connects Cursor CLI: our entries first under each of its hooks in "~/.cursor/hooks.json", behind a backup of
/// the file as it was. A file whose hooks have a shape we do not edit is left alone.
class CursorHookService : public AgentHookService {
    Q_OBJECT
    Q_PROPERTY(skerrow::CursorHookService::State state READ state NOTIFY stateChanged)

public:
    enum class State { notConnected, connected, outdated, unsupported };
    Q_ENUM(State)

    explicit CursorHookService(AgentHookContext context, QObject* parent = nullptr);

    State state() const { return m_state; }
    /// The whole file as connecting would write it, when that changes more of it than our entries.
    std::optional<std::string> rewrittenFile() const;

    void refresh() override;
    void refreshInBackground() override;
    void install() override;
    void uninstall() override;

signals:
    void stateChanged(skerrow::CursorHookService::State state);

protected:
    std::string agentFolder() const override;

private:
    static Look<State> lookOf(const AgentHookContext& context);
    /// Our entries put into the file's bytes.
    std::function<std::string(const std::optional<std::string>&)> installing() const;

    State m_state = State::notConnected;
};

}  // namespace skerrow
