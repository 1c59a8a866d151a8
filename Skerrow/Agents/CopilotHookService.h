#pragma once

#include "Skerrow/Agents/OwnHookFileService.h"

#include <QString>

namespace skerrow {

/// Connects Copilot CLI: our hook file "brimlet.json" in its hooks folder, under "COPILOT_HOME" when that is an
/// absolute path, else "~/.copilot".
class CopilotHookService : public OwnHookFileService {
    Q_OBJECT
    Q_PROPERTY(QString preview READ preview CONSTANT)

public:
    explicit CopilotHookService(AgentHookContext context, QObject* parent = nullptr);

    std::string directory() const override;
    /// The whole file that installing writes.
    QString preview() const;
};

}  // namespace skerrow
