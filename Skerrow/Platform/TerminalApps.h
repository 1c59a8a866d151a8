#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The terminal programs of this desktop in place of the terminal applications the agents' rules name. iTerm2
/// does not exist here, so every name finds the same programs: the desktop's chosen terminal first, then the
/// common ones, the first executable one on the search path winning.
class TerminalApps {
public:
    /// Programs looked for, in order.
    static const std::vector<std::string>& programs();

    /// `searchPath` in PATH's form.
    explicit TerminalApps(std::string searchPath);
    /// The search path of the environment.
    static TerminalApps fromEnvironment();

    /// The program standing in for the application; nothing when none is installed.
    std::optional<std::string> find(std::string_view appID) const;
    /// Starts the program on its own in the folder; false when it could not be started.
    bool openFolder(const std::string& program, const std::string& folder) const;

private:
    std::string m_searchPath;
};

}  // namespace skerrow
