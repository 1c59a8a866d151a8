#pragma once

#include "Skerrow/Agents/OwnHookFileService.h"

namespace skerrow {

/// Connects OpenCode: our plugin "brimlet.js" in the "opencode/plugins" folder of the user's configuration folder
/// ("XDG_CONFIG_HOME" when that is an absolute path, else "~/.config").
class OpenCodePluginService : public OwnHookFileService {
    Q_OBJECT

public:
    explicit OpenCodePluginService(AgentHookContext context, QObject* parent = nullptr);

    std::string directory() const override;
};

}  // namespace skerrow
