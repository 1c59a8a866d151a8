#pragma once

#include <string>

namespace skerrow {

/// The user's home and XDG base folders, from which every file of ours is derived.
struct UserFolders {
    std::string home;
    std::string xdgDataHome;  ///< empty or relative: not set
    std::string xdgConfigHome;  ///< empty or relative: not set
    std::string xdgCacheHome;  ///< empty or relative: not set

    /// HOME (or the password database when it is unset) and the XDG variables of this process.
    static UserFolders fromEnvironment();

    /// The application's data folder: "$XDG_DATA_HOME/Brimlet" when that is an absolute path, else
    /// "<home>/.local/share/Brimlet". Holds the hook sockets, config.json and the data files.
    std::string dataFolder() const;
    /// "$XDG_CONFIG_HOME" when absolute, else "<home>/.config".
    std::string configHome() const;
    /// "<configHome>/Brimlet": the preferences file lives here.
    std::string configFolder() const;
    /// "$XDG_CACHE_HOME/Brimlet" when absolute, else "<home>/.cache/Brimlet": what can be found again if lost.
    std::string cacheFolder() const;
};

}  // namespace skerrow
