/*
 * Looks for a known terminal program in the folders of a PATH-like string and starts it detached
 * in a given folder. The path is copied at construction, so later changes to the environment don't
 * affect find().
 */
#include "Skerrow/Platform/TerminalApps.h"

#include "SkerrowKit/Support/ExecutableFile.h"

#include <QProcess>
#include <QString>

#include <cstdlib>

namespace skerrow {

const std::vector<std::string>& TerminalApps::programs()
{
    static const std::vector<std::string> names = {
        "x-terminal-emulator", "gnome-terminal", "konsole", "xfce4-terminal", "kitty", "alacritty", "foot", "xterm"};
    return names;
}

TerminalApps::TerminalApps(std::string searchPath) : m_searchPath(std::move(searchPath)) {}

TerminalApps TerminalApps::fromEnvironment()
{
    const char* path = std::getenv("PATH");
    return TerminalApps(path ? path : "");
}

std::optional<std::string> TerminalApps::find(std::string_view) const
{
    // Programs form the outer loop, so an earlier name in a late folder beats a later name in the
    // first folder.
    for (const auto& program : programs()) {
        std::size_t start = 0;
        while (start <= m_searchPath.size()) {
            // Without another colon the entry runs to the end. For "/usr/bin:/bin" the entries
            // span 0 to 8 and 9 to 13; start then becomes 14 and the loop ends.
            const std::size_t end = std::min(m_searchPath.find(':', start), m_searchPath.size());
            const std::string folder = m_searchPath.substr(start, end - start);
            // Only absolute folders: a relative one would depend on where the app was started.
            if (folder.starts_with('/')) {
                const std::string candidate = folder + "/" + program;
                if (isExecutableFile(candidate)) return candidate;
            }
            start = end + 1;
        }
    }
    return std::nullopt;
}

bool TerminalApps::openFolder(const std::string& program, const std::string& folder) const
{
    return QProcess::startDetached(QString::fromStdString(program), {}, QString::fromStdString(folder));
}

}  // namespace skerrow
