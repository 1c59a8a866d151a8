#pragma once

#include "Skerrow/Agents/OwnHookFileService.h"

namespace skerrow {

/// Connects OpenCode: our plugin "brimlet.js" in the "opencode/plugins" folder of the user's configuration folder
/// ("XDG_CONFIG_HOME" when that is an absolute path, else "~/.config"). Before it loads any plugin, OpenCode
/// installs its plugin package into that folder unless the folder already has one (offline that holds up its
/// start for about 70 s); ours needs no package, so the folder gets what OpenCode looks for where it lacks it.
class OpenCodePluginService : public OwnHookFileService {
    Q_OBJECT

public:
    explicit OpenCodePluginService(AgentHookContext context, QObject* parent = nullptr);

    std::string directory() const override;
    void install() override;
    void uninstall() override;

private:
    std::string modulesFolder() const;
    std::string lockFile() const;
};

}  // namespace skerrow
