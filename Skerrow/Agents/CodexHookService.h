#pragma once

#include "Skerrow/Agents/AgentHookService.h"
#include "Skerrow/Agents/AgentSettingsFile.h"
#include "SkerrowKit/Agents/CodexConfig.h"

namespace skerrow {

/// Connects Codex CLI: our notify line at the top of "~/.codex/config.toml". Codex has one notify slot; one that
/// another program holds is never taken. A file written before any line of ours is backed up; taking the line
/// out again is not, nor is filling a file that was empty.
class CodexHookService : public AgentHookService {
    Q_OBJECT
    Q_PROPERTY(skerrow::CodexConfig::State state READ state NOTIFY stateChanged)

public:
    using State = CodexConfig::State;

    explicit CodexHookService(AgentHookContext context, QObject* parent = nullptr);

    State state() const { return m_state; }

    void refresh() override;
    void refreshInBackground() override;
    void install() override;
    void uninstall() override;

signals:
    void stateChanged(skerrow::CodexConfig::State state);

protected:
    std::string agentFolder() const override;

private:
    static AgentSettingsFile::Read read(const AgentHookContext& context);
    static Look<State> lookOf(const AgentHookContext& context);

    State m_state = State::notConnected;
};

}  // namespace skerrow
