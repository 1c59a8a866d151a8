#pragma once

#include "Skerrow/Agents/OwnHookFileService.h"

namespace skerrow {

class AgentSettingsFile;

/// Connects OpenCode: our plugin "brimlet.js" in the "opencode/plugins" folder of the user's configuration folder
/// ("XDG_CONFIG_HOME" when that is an absolute path, else "~/.config"). With any plugin there, OpenCode first
/// installs its plugin package into that folder unless the folder reads as having it (offline that holds up its
/// start for more than a minute); ours needs no package, so the folder gets what OpenCode looks for where it
/// lacks it, and disconnecting gives back what was there.
class OpenCodePluginService : public OwnHookFileService {
    Q_OBJECT

public:
    explicit OpenCodePluginService(AgentHookContext context, QObject* parent = nullptr);

    std::string directory() const override;
    void install() override;
    void uninstall() override;

private:
    std::string modulesFolder() const;
    std::string lockPath() const;
    AgentSettingsFile lockFile() const;
    /// Makes the folder read as having OpenCode's package; false when the lock could not be written.
    bool markPackageInstalled();
    /// Gives back the lock as it was before connecting, and takes away what was made for it.
    void unmarkPackageInstalled();
};

}  // namespace skerrow
