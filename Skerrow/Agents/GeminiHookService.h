#pragma once

#include "Skerrow/Agents/AgentHookService.h"

#include <QString>

namespace skerrow {

/// Connects Gemini CLI: our hook group first under each of its hooks in "~/.gemini/settings.json", behind a
/// backup of the file as it was. Gemini's own switch of its hooks is only read.
class GeminiHookService : public AgentHookService {
    Q_OBJECT
    Q_PROPERTY(skerrow::GeminiHookService::State state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString installPreview READ installPreview CONSTANT)

public:
    enum class State { notConnected, connected, outdated, unsupported, disabledInGemini };
    Q_ENUM(State)

    explicit GeminiHookService(AgentHookContext context, QObject* parent = nullptr);

    State state() const { return m_state; }
    /// The entries installing adds, for the settings window to show first.
    QString installPreview() const;
    /// The whole file as connecting would write it, when that changes more of it than our entries.
    std::optional<std::string> rewrittenFile() const;
    /// Gemini's own folder trust is on: it runs our hooks only in the folders the user trusted. As last read.
    bool runsOnlyInTrustedFolders() const { return m_trustedFoldersOnly; }
    /// The file holds comments, which a rewrite would drop: it is read as Gemini reads it and never written. As
    /// last read.
    bool hasComments() const { return m_commented; }

    void refresh() override;
    void refreshInBackground() override;
    void install() override;
    void uninstall() override;

signals:
    void stateChanged(skerrow::GeminiHookService::State state);

protected:
    std::string agentFolder() const override;

private:
    struct Reading {
        State state = State::notConnected;
        bool trustedFoldersOnly = false;
        bool commented = false;
        std::optional<std::string> namedHelper;
    };
    static Reading readingOf(const AgentHookContext& context);
    void take(Reading reading);

    State m_state = State::notConnected;
    bool m_trustedFoldersOnly = false;
    bool m_commented = false;
};

}  // namespace skerrow
